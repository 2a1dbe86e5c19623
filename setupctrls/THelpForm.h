#pragma once

#include "SupporterWindow.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The help window: a title line, the help text read from RTF and the Start
// button, which hides the window and opens the guided tour on the main
// window's board image. Sized once for the screen it opens on.
class THelpForm : public SupporterWindow {
    Q_OBJECT
public:
    // Builds the window hidden, owned by `owner` (the main window).
    THelpForm(QWidget* owner, const QString& helpRtf);

    // The help text as RTF for the given card and maker.
    static QString helpText(const QString& companyName, const QString& cardName, bool series,
                            bool multiPort, bool cardList);

    // The client size for a screen: the design size grown by the smaller of
    // the screen's height / 450 and width / 800 (never below 1), each side
    // rounded to the nearest integer with halves going to the even one.
    static QSize scaledClientSize(QSize client, QSize screen);
    // Grows the client area for `screen`; the controls follow their anchors.
    void scaleToScreen(QSize screen);
    // The size of a screen of `logical` size, device pixel ratio `ratio` and
    // font DPI `logicalDpi`, in pixels of the text's size at 96 dpi: what the
    // window is scaled for, so that it holds the same lines of text at any
    // scale. At ratio 1 and 96 dpi it is the screen's size.
    static QSize textSizedScreen(QSize logical, qreal ratio, qreal logicalDpi);

    void StartButtonClick();

    QTextEdit* HelpRich = nullptr;
    QLabel* HelpLabel = nullptr;
    QPushButton* StartButton = nullptr;

    static constexpr int kRichWidth = 305;
    static constexpr int kRichTop = 24;
    static constexpr int kRichHeight = 73;
    static constexpr int kButtonTop = 105;
    static constexpr int kButtonWidth = 173;
    static constexpr int kButtonHeight = 25;
    static constexpr int kBottomPadding = 8;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centreOverOwner();
};
