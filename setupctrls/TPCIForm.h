#pragma once

#include "SupporterWindow.h"

class QPlainTextEdit;
class QPushButton;

// The list of installed cards, one line per card, and a Close button. It is
// shown as soon as it exists; the supporter fills its lines afterwards.
class TPCIForm : public SupporterWindow {
    Q_OBJECT
public:
    TPCIForm(QWidget* owner, const QString& cardName);

    QPlainTextEdit* PCIMemo = nullptr;
    QPushButton* CloseButton = nullptr;
};
