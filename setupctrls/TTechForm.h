#pragma once

#include "SupporterWindow.h"

class QPlainTextEdit;
class QPushButton;

// The technical support window: how to reach the maker, and a Close button.
class TTechForm : public SupporterWindow {
    Q_OBJECT
public:
    // Builds the window hidden, owned by `owner` (the main window).
    TTechForm(QWidget* owner, const QString& supportText);

    // The support text, with CR LF line breaks.
    static QString supportText(const QString& companyName, const QString& callHow);

    QPlainTextEdit* TechMemo = nullptr;
    QPushButton* CloseButton = nullptr;
};
