/*
 * Shows instructions as formatted text over a single Start button, in a window sized for the
 * owner's monitor and centred over the owner whenever the program shows it. The constructor takes
 * finished RTF, and helpText composes such RTF from the product names and three flags. Sizing runs
 * once, at construction: the controls get their design layout, then the screen measure from
 * textSizedScreen gives the growth that scaleToScreen applies. Pressing Start hides the form and
 * sends a guide event to a board image, which hands it on to its first highlight.
 */
#include "THelpForm.h"

#include "Anchors.h"
#include "Fonts.h"
#include "FrameExtents.h"
#include "RtfEscape.h"
#include "RtfReader.h"
#include "ScreenArea.h"
#include "StartGuideEvent.h"
#include "TBoardImage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Inside RTF this is no visible line break, which only \par makes, but it does end a control word.
// Without it "\par" followed by "Mouse over" would be read as the one control word \parMouse.
const QString kCrLf = QStringLiteral("\r\n");

// Halves go to the even neighbour, as the platform's rounding does.
int roundHalfEven(double value) {
    // nearbyint follows the floating-point rounding mode in force, so ties go to even only under
    // the default mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

} // namespace

THelpForm::THelpForm(QWidget* owner, const QString& helpRtf)
    : SupporterWindow(owner, QStringLiteral("HelpForm"),
                      QStringLiteral("Instructions for Settings utility")) {
    HelpLabel = new QLabel(QStringLiteral("How to use this program"), this);
    HelpLabel->setObjectName(QStringLiteral("HelpLabel"));
    HelpLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    HelpLabel->setFont(tk::designFont(QStringLiteral("Verdana"), tk::pointsToPixels(12), true));
    // The height comes from the size hint, which depends on the font, so the font must be set
    // before this.
    HelpLabel->setGeometry(0, 0, width(), HelpLabel->sizeHint().height());
    tk::Anchors::set(HelpLabel, akLeft | akTop | akRight);

    HelpRich = new QTextEdit(this);
    HelpRich->setObjectName(QStringLiteral("HelpRich"));
    HelpRich->setGeometry(0, kRichTop, kRichWidth, kRichHeight);
    HelpRich->setReadOnly(true);
    // A scroll bar that is always there keeps the wrapping width the same whether or not the text
    // overflows.
    HelpRich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpRich->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette palette = HelpRich->palette();
    palette.setColor(QPalette::Base, QColor(221, 221, 221));
    HelpRich->setPalette(palette);
    formats::RtfReader::read(helpRtf, *HelpRich);

    StartButton = new QPushButton(QStringLiteral("Start"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setGeometry(0, kButtonTop, kButtonWidth, kButtonHeight);
    connect(StartButton, &QPushButton::clicked, this, &THelpForm::StartButtonClick);
    setDefaultButton(StartButton);
    setCancelButton(StartButton);
    setTabOrder(StartButton, HelpRich);
    StartButton->setFocus();

    // The design size is settled before the text box and the button get their anchors, so that
    // these steps do not count as resizes for them to follow. Only the scaling further down does.
    setClientSize(QSize(kRichWidth, height()));
    fitToControls();
    setClientSize(QSize(width(), height() + kBottomPadding));

    tk::Anchors::set(HelpRich, akLeft | akTop | akRight | akBottom);
    StartButton->move((width() - kButtonWidth) / 2, StartButton->y());
    tk::Anchors::set(StartButton, akBottom);

    // Sized for the monitor that shows the main window, counted in pixels of
    // the desktop's text size: the window grows with its text, so the same
    // lines show whatever the scale or font DPI.
    if (const QScreen* screen = ws::ScreenArea::of(owner)) {
        scaleToScreen(textSizedScreen(screen->geometry().size(), screen->devicePixelRatio(),
                                      screen->logicalDotsPerInch()));
        // A large text size on a small monitor must not make the window larger than it.
        const QSize room = screen->availableGeometry().size().shrunkBy(ws::FrameExtents::kGuess);
        // Width and height are limited separately, so the proportions can change: a 960 x 720
        // client in a room of 1264 x 680 becomes 960 x 680.
        if (width() > room.width() || height() > room.height())
            setClientSize(size().boundedTo(room));
    }
}

// Example: 1280 x 720 logical pixels at ratio 1.5 and 96 dpi give a factor of 1.5 and so 1920 x
// 1080; at 120 dpi the factor is 1.875 and the result 2400 x 1350.
QSize THelpForm::textSizedScreen(QSize logical, qreal ratio, qreal logicalDpi) {
    // Device pixels count as many as at 96 dpi; a font DPI above 96 makes the
    // text, and so the screen measured in it, larger still.
    const qreal f = ratio * logicalDpi / 96.0;
    return QSize(roundHalfEven(logical.width() * f), roundHalfEven(logical.height() * f));
}

// The tighter direction decides, and the factor never falls below 1, so a small screen leaves the
// client at its design size. A 1280 x 1024 screen allows 2.28 by height but 1.6 by width, so 400 x
// 300 becomes 640 x 480.
QSize THelpForm::scaledClientSize(QSize client, QSize screen) {
    const double f = std::max(1.0, std::min(screen.height() / 450.0, screen.width() / 800.0));
    return QSize(roundHalfEven(client.width() * f), roundHalfEven(client.height() * f));
}

void THelpForm::scaleToScreen(QSize screen) {
    // Both targets were computed from the size before the first resize; computing them again
    // between the two steps would apply the factor to the width twice.
    const QSize scaled = scaledClientSize(size(), screen);
    // Width first, then height, each a resize of its own.
    setClientSize(QSize(scaled.width(), height()));
    setClientSize(QSize(width(), scaled.height()));
}

QString THelpForm::helpText(const QString& companyName, const QString& cardName, bool series,
                            bool multiPort, bool cardList) {
    // The names come from outside the template: they must show, not format.
    const QString company = formats::rtfEscaped(companyName);
    const QString card = formats::rtfEscaped(cardName);
    // The colour table has no empty first entry, so \cf0 is the dark grey of the body text, and
    // \cf1 to \cf3 are the yellow, blue and red of the circles described.
    QString text =
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2"
            "\\fcharset0 Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255"
            "\\blue64;\\red64\\green64\\blue255;\\red255\\green64\\blue64;}\\viewkind4"
            "\\uc1\\pard\\f0\\fs32\\cf0") +
        kCrLf + QStringLiteral("{\\b ");
    text += company + QLatin1Char(' ') + card;
    if (series)
        text += QStringLiteral(" Series");
    // The brace ends the bold group of the title. \fs24 stands outside any inner group, so it
    // holds for the rest of the text: sizes are in half points, 16 pt for the title and 12 pt from
    // here on.
    text += QStringLiteral(" Settings Program}\\par\\par\\fs24") + kCrLf;
    text += QStringLiteral("This program will help you configure the option jumpers and settings "
                           "associated with this product. You should have the product in-hand when "
                           "first using this program.\\par\\par") +
            kCrLf;
    text += QStringLiteral("{\\cf1\\fs24\\b Yellow circles} provide information on configuring "
                           "jumpers and switches.\\par\\par") +
            kCrLf;
    text += QStringLiteral("{\\cf2\\fs24\\b Blue circles} are informational only. They provide "
                           "information on standard and optional features of the product "
                           "family.\\par\\par") +
            kCrLf;
    text += QStringLiteral("{\\cf3\\fs24\\b Red circles} handle calibration and types of "
                           "configuration that require actually controlling the hardware device. "
                           "Run this settings program again once the card is installed. ");
    text += QStringLiteral("Repeat the {\\cf1 setup circles} (using the same settings) to "
                           "configure this program, then perform the {\\cf3 calibration "
                           "circles}.\\par\\par") +
            kCrLf;
    text += QStringLiteral("Mouse over the highlight circles to see configuration or information "
                           "popups for {\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. "
                           "Click a highlight circle to make its popup remain on-screen. ");
    text += QStringLiteral("You can have all or as many of these popups onscreen at the same time "
                           "as you desire.\\par\\par") +
            kCrLf;
    if (multiPort) {
        // Of the two spaces after \emdash the first only ends the control word; the second is the
        // one that shows.
        text += QStringLiteral("{\\fs32\\b Note:} Make sure to set the jumpers for each option "
                               "group \\emdash  the configuration options for each port are "
                               "handled identically; ");
        text += QStringLiteral("this program only shows the setup once, but you need to perform "
                               "this setup for each group of options on your device.\\par\\par") +
                kCrLf;
    }
    if (cardList) {
        text += QStringLiteral("To see a list of ") + card +
                QStringLiteral(" cards installed, click \"Display ") + card +
                QStringLiteral(" Cards Installed\" under the File menu.\\par\\par") + kCrLf;
    }
    // Closes the group opened by "{\rtf1", so it has to stay last, after the optional paragraphs.
    text += QLatin1Char('}');
    return text;
}

void THelpForm::StartButtonClick() {
    // The form is only hidden, not destroyed, and this comes first because the event below is
    // handled before sendEvent returns.
    hide();
    // The tour starts on the first board image among the main window's
    // controls; a board image of a derived class counts too.
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const auto* mainWindow = qobject_cast<const QMainWindow*>(owner);
    QWidget* client =
        mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : owner;
    // Only direct children are searched, in child order, and the search ends at the first board;
    // one nested in another container is not found.
    for (QObject* child : client->children()) {
        if (auto* board = qobject_cast<TBoardImage*>(child)) {
            // The event can live on the stack because sendEvent delivers it at once and does not
            // take ownership.
            tk::StartGuideEvent start(0, 0);
            QCoreApplication::sendEvent(board, &start);
            return;
        }
    }
}

// A spontaneous show comes from the window system, such as a restore after minimising, and leaves
// the window where the user put it.
void THelpForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        centreOverOwner();
    SupporterWindow::showEvent(event);
}

void THelpForm::centreOverOwner() {
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    // Outer rectangles, frames included, whether or not the toolkit has heard
    // of them yet; kept on the monitor that shows the main window.
    QWidget* over = owner->window();
    // geometry() leaves the frame out, so it is added here: a client of 800 x 600 at (100, 100)
    // with margins of 8, and 31 at the top, gives 816 x 639 at (92, 69).
    const QRect outer = over->geometry().marginsAdded(ws::FrameExtents::waitForFrame(over));
    ws::FrameExtents::centreIn(this, outer, ws::ScreenArea::around(outer, over));
}
