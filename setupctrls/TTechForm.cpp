/*
 * Builds the support window from a read-only memo and a Close button, and composes the text it
 * shows. The caller first gets the text from the static supportText, then passes it to the
 * constructor, which adapts the line breaks and lays out the controls.
 */
#include "TTechForm.h"

#include "Anchors.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Shared by the button's geometry and the centring below, which must agree.
constexpr int kButtonWidth = 73;
}

TTechForm::TTechForm(QWidget* owner, const QString& supportText)
    : SupporterWindow(owner, QStringLiteral("TechForm"), QStringLiteral("Technical Support")) {
    TechMemo = new QPlainTextEdit(this);
    TechMemo->setObjectName(QStringLiteral("TechMemo"));
    TechMemo->setGeometry(8, 8, 305, 89);
    TechMemo->setReadOnly(true);
    TechMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TechMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The memo keeps lines apart with its own line breaks.
    TechMemo->setPlainText(
        QString(supportText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // The memo ends at 8 + 89 = 97, so a top of 105 leaves a gap of 8. The left position is
    // provisional, as the button is centred further down.
    CloseButton->setGeometry(165, 105, kButtonWidth, 25);
    setCancelButton(CloseButton);
    // Close comes before the memo in the tab order and also takes the initial focus.
    setTabOrder(CloseButton, TechMemo);
    CloseButton->setFocus();

    fitToControls();
    tk::Anchors::set(TechMemo, akLeft | akTop | akRight | akBottom);
    // Centred after fitToControls, from the width the window has by then: a width of 321 would put
    // the button at (321 - 73) / 2 = 124.
    CloseButton->move((width() - kButtonWidth) / 2, CloseButton->y());
    tk::Anchors::set(CloseButton, akBottom);
}

// callHow lands between "You can call us " and " for any of your product questions.", so it must
// read as a phrase there. Both values are inserted unchecked.
QString TTechForm::supportText(const QString& companyName, const QString& callHow) {
    return QStringLiteral("There are several ways to get technical support. First and fastest is "
                          "to skim the relevant sections of the manual. However, some questions "
                          "require personal assistance, and ") +
           companyName + QStringLiteral(" stands ready to provide that help. You can call us ") +
           callHow + QStringLiteral(" for any of your product questions.") +
           QStringLiteral("\r\n\r\nIn order to provide the best and fastest support possible, we "
                          "ask that you be at your computer when you call, and have the ") +
           companyName + QStringLiteral(" product manual and Software Master CD at hand.");
}
