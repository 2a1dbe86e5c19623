/*
 * Checks the supporter's help, technical support and card-list windows on their own, without the
 * supporter that normally builds them. Table-driven tests run one body per row, where a `kind`
 * string makes build() create one of the forms over a fresh main window; the body then compares
 * geometry, visibility or button clicks. The help form's Start button sends a message to a board
 * image in the main window's client area, so RecordingBoard objects are put there to count it. The
 * generated texts are compared as raw strings and again as the forms display them. Expected sizes
 * assume an 800 × 600 screen unless a test names another.
 */
#include "Anchors.h"
#include "FrameCorrection.h"
#include "FrameExtents.h"
#include "StartGuideEvent.h"
#include "TBoardImage.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TTechForm.h"
#include "TopLevelWindows.h"
#include "WindowProbe.h"
#include "X11.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

// A board image that counts the start messages it receives; being derived, it
// also shows that the Start button accepts derived board images.
class RecordingBoard : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    int starts = 0;
    // Starts at -1 because the expected value is 0: a check for 0 can pass only after a message
    // has really set it.
    int lastWParam = -1;
    int lastLParam = -1;

protected:
    bool event(QEvent* event) override {
        // The type is compared first because the cast below is unchecked and holds only for this
        // event type.
        if (event->type() == tk::StartGuideEvent::kType) {
            const auto* start = static_cast<tk::StartGuideEvent*>(event);
            ++starts;
            lastWParam = start->wParam();
            lastLParam = start->lParam();
        }
        // The base class still handles the event, so counting does not change how the board
        // behaves.
        return TBoardImage::event(event);
    }
};

struct MainWindow {
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    MainWindow() {
        window.setCentralWidget(client);
        // A fixed place and size that fits an 800 × 600 screen: the right edge is at 700 and the
        // bottom at 450.
        window.setGeometry(100, 50, 600, 400);
    }
};

// The three windows as one table: the text box and the button of each.
struct Built {
    // The form also has the main window as its Qt parent. A Built must therefore be declared after
    // its MainWindow: it is then destroyed first and takes the form out of the parent's children.
    // In the other order the parent would delete the form and this pointer would delete it again.
    std::unique_ptr<SupporterWindow> window;
    // Like `button`, a child of the form and so valid only as long as `window` holds it.
    QWidget* textBox = nullptr;
    QPushButton* button = nullptr;
};

// Any kind other than "help" and "tech" gives the card list, so a misspelt kind in a table builds
// that window instead of failing here.
Built build(const QString& kind, QWidget* owner) {
    Built built;
    if (kind == "help") {
        auto* form = new THelpForm(owner, QStringLiteral("{\\rtf1 Help}"));
        built = {std::unique_ptr<SupporterWindow>(form), form->HelpRich, form->StartButton};
    } else if (kind == "tech") {
        auto* form = new TTechForm(owner, QStringLiteral("Call us."));
        built = {std::unique_ptr<SupporterWindow>(form), form->TechMemo, form->CloseButton};
    } else {
        auto* form = new TPCIForm(owner, QStringLiteral("Tarvik-16"));
        built = {std::unique_ptr<SupporterWindow>(form), form->PCIMemo, form->CloseButton};
    }
    return built;
}

// Has to be called before a table's other columns, since each row gives its kind first.
void addKinds() {
    QTest::addColumn<QString>("kind");
}

} // namespace

// Qt Test calls the slot with the _data suffix to fill a table, then runs the slot of the same
// name once for each row. Cleanup runs after every row, so no row may count on windows left by the
// one before.
class TestSupporterWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void layout_data();
    void layout();
    void resizeFollowsAnchors_data();
    void resizeFollowsAnchors();
    void scaling_data();
    void scaling();
    void keys_data();
    void keys();
    void heldKeysPressNothing_data();
    void heldKeysPressNothing();
    void closeBoxHidesForGood_data();
    void closeBoxHidesForGood();
    void startSendsToFirstBoardImage();
    void startWithoutBoardImageOnlyHides();
    void helpWindowCentredOverMainWindow();
    void helpWindowForTheMainWindowsMonitor_data();
    void helpWindowForTheMainWindowsMonitor();
    void helpText();
    void helpTextPieces_data();
    void helpTextPieces();
    void helpTextFormatting();
    void supportText();
};

void TestSupporterWindows::cleanup() {
    support::hideTopLevelWindows();
}

void TestSupporterWindows::layout_data() {
    addKinds();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("textBox");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QString>("buttonCaption");
    QTest::addColumn<bool>("visible");
    // The button is centred: (305 - 173) / 2 = 66. It starts 8 pixels below the text box (24 + 73
    // + 8 = 105) and leaves 8 pixels under it (138 - 105 - 25).
    QTest::newRow("help") << "help"
                          << "HelpForm"
                          << "Instructions for Settings utility" << QSize(305, 138)
                          << QRect(0, 24, 305, 73) << QRect(66, 105, 173, 25) << "Start" << false;
    // Centred as well, (305 - 73) / 2 = 116, but here the button ends exactly at the bottom of the
    // client area: 97 + 25 = 122.
    QTest::newRow("tech") << "tech"
                          << "TechForm"
                          << "Technical Support" << QSize(305, 122) << QRect(0, 0, 305, 89)
                          << QRect(116, 97, 73, 25) << "Close" << false;
    // The card list's button was centred in the 320-pixel outer width before fitting.
    QTest::newRow("card list") << "pci"
                               << "PCIForm"
                               << "Tarvik-16 Cards installed" << QSize(305, 122)
                               << QRect(0, 0, 305, 89) << QRect(115, 97, 73, 25) << "Close" << true;
}

void TestSupporterWindows::layout() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QRect, textBox);
    QFETCH(QRect, button);
    QFETCH(QString, buttonCaption);
    QFETCH(bool, visible);

    MainWindow main; // 800 × 600 offscreen screen: the help window is not scaled
    const Built built = build(kind, &main.window);
    SupporterWindow* window = built.window.get();

    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->parentWidget(), &main.window);
    QVERIFY(window->isWindow());
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The windows are hidden and shown again during a run, so closing must not delete them.
    QVERIFY(!window->testAttribute(Qt::WA_DeleteOnClose));
    // The card list is visible as soon as it is constructed; the other two wait for show().
    QCOMPARE(window->isVisible(), visible);

    QCOMPARE(window->size(), client);
    QCOMPARE(built.textBox->geometry(), textBox);
    QCOMPARE(built.button->geometry(), button);
    QCOMPARE(built.button->text(), buttonCaption);
    QCOMPARE(window->cancelButton(), built.button);
    // In the help window one button answers both Escape and Enter. The other two windows have no
    // default button, so Enter does nothing there.
    QCOMPARE(window->defaultButton(), kind == "help" ? built.button : nullptr);
    QCOMPARE(tk::Anchors::of(built.textBox), akLeft | akTop | akRight | akBottom);
    // Anchored to neither the left nor the right side, the button keeps its size and moves by half
    // of any change in width.
    QCOMPARE(tk::Anchors::of(built.button), TAnchors(akBottom));
    // The window is still hidden for two of the kinds; focusWidget names the control that will
    // receive the focus once it is active.
    QCOMPARE(window->focusWidget(), built.button);

    if (kind == "help") {
        auto* form = static_cast<THelpForm*>(window);
        QCOMPARE(form->HelpLabel->text(), QStringLiteral("How to use this program"));
        QCOMPARE(form->HelpLabel->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(form->HelpLabel->width(), client.width());
        // The heading has to fit into the 24 pixels above the text box.
        QVERIFY(form->HelpLabel->height() > 0 && form->HelpLabel->height() <= textBox.top());
        QVERIFY(form->HelpLabel->font().bold());
        QCOMPARE(form->HelpLabel->font().pixelSize(), 16);
        QCOMPARE(form->HelpRich->palette().color(QPalette::Base), QColor(221, 221, 221));
        QVERIFY(form->HelpRich->isReadOnly());
        QCOMPARE(form->HelpRich->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(form->HelpRich->lineWrapMode(), QTextEdit::WidgetWidth);
    } else {
        // Both remaining kinds use a plain text edit, which this unchecked cast relies on; the
        // help window's QTextEdit is a different class.
        auto* memo = static_cast<QPlainTextEdit*>(built.textBox);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
    if (kind == "pci") {
        QCOMPARE(built.textBox->font().pixelSize(), 13);
        QVERIFY(built.textBox->font().bold());
    }
}

void TestSupporterWindows::resizeFollowsAnchors_data() {
    addKinds();
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QRect>("textBox");
    QTest::addColumn<QRect>("button");
    // 100 pixels more each way: the text box grows to 405 × 173, while the button moves down by
    // 100 (105 to 205) and right by half of that (66 to 116).
    QTest::newRow("help larger") << "help" << QSize(405, 238) << QRect(0, 24, 405, 173)
                                 << QRect(116, 205, 173, 25);
    // 50 narrower and 20 lower: the button goes left by 25 (66 to 41) and up by 20 (105 to 85),
    // and the text box loses 20 in height (73 to 53).
    QTest::newRow("help smaller") << "help" << QSize(255, 118) << QRect(0, 24, 255, 53)
                                  << QRect(41, 85, 173, 25);
    QTest::newRow("tech larger") << "tech" << QSize(405, 222) << QRect(0, 0, 405, 189)
                                 << QRect(166, 197, 73, 25);
    QTest::newRow("tech smaller") << "tech" << QSize(205, 100) << QRect(0, 0, 205, 67)
                                  << QRect(66, 75, 73, 25);
    // Its button keeps the off-centre fraction it had after fitting.
    QTest::newRow("card list larger")
        << "pci" << QSize(405, 222) << QRect(0, 0, 405, 189) << QRect(165, 197, 73, 25);
}

void TestSupporterWindows::resizeFollowsAnchors() {
    QFETCH(QString, kind);
    QFETCH(QSize, newSize);
    QFETCH(QRect, textBox);
    QFETCH(QRect, button);

    MainWindow main;
    const Built built = build(kind, &main.window);
    // Qt holds back the resize event of a hidden window until it is shown. Visible, the window
    // gets it during resize(), so the controls can be checked on the next line.
    built.window->show();
    built.window->resize(newSize);
    QCOMPARE(built.textBox->geometry(), textBox);
    QCOMPARE(built.button->geometry(), button);
}

// The expected sizes fit a factor that is the smaller of width / 800 and height / 450, but at
// least 1, applied to 305 × 138 and rounded to whole pixels with halves going to the even number.
void TestSupporterWindows::scaling_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("client");
    // 640 / 800 is 0.8, which is raised to 1, so the window keeps its design size.
    QTest::newRow("640 x 480, never below 1") << QSize(640, 480) << QSize(305, 138);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(305, 138);
    // The factor is 1024 / 800 = 1.28: 390.4 becomes 390 and 176.64 becomes 177.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(390, 177);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QSize(488, 221);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(732, 331);
    // The width alone would allow 2.4, but 675 / 450 = 1.5 is smaller: 457.5 goes to the even 458,
    // and 138 × 1.5 is exactly 207.
    QTest::newRow("height decides") << QSize(1920, 675) << QSize(458, 207);
    // f = 1.25: 172.5 goes to the even 172, not up to 173.
    QTest::newRow("half to even") << QSize(1000, 600) << QSize(381, 172);
}

void TestSupporterWindows::scaling() {
    QFETCH(QSize, screen);
    QFETCH(QSize, client);

    // The calculation is checked by itself first, so a failure further down points at how the form
    // applies it.
    QCOMPARE(THelpForm::scaledClientSize(QSize(305, 138), screen), client);

    MainWindow main;
    THelpForm form(&main.window, QStringLiteral("{\\rtf1 Help}"));
    // Construction has already scaled the form for the real screen, by a factor of 1 at 800 × 600.
    // The test needs this starting size, because scaleToScreen is then given the row's screen.
    QCOMPARE(form.size(), QSize(305, 138));
    form.scaleToScreen(screen);
    QCOMPARE(form.size(), client);
    // The controls follow their anchors: the text box keeps its margins, the
    // button its distance from the bottom and its centre.
    const QRect rich = form.HelpRich->geometry();
    QCOMPARE(rich.topLeft(), QPoint(0, 24));
    QCOMPARE(client.width() - (rich.x() + rich.width()), 0);
    // The same distance as in the design size: 138 - (24 + 73) = 41.
    QCOMPARE(client.height() - (rich.y() + rich.height()), 41);
    const QRect start = form.StartButton->geometry();
    QCOMPARE(start.size(), QSize(173, 25));
    QCOMPARE(client.height() - (start.y() + start.height()), 8);
    // An odd remainder cannot be split evenly. At a width of 390, 390 - 173 = 217 leaves 108 on
    // one side and 109 on the other, a difference of 1.
    QVERIFY(qAbs(2 * start.x() + start.width() - client.width()) <= 1);
    QCOMPARE(form.HelpLabel->width(), client.width());
}

void TestSupporterWindows::keys_data() {
    addKinds();
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onTextBox");
    QTest::addColumn<bool>("hides");
    // Held as an int and turned back into modifiers with fromInt in the test.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("help: Esc") << "help" << int(Qt::Key_Escape) << false << true
                               << int(Qt::NoModifier);
    QTest::newRow("help: Enter") << "help" << int(Qt::Key_Return) << false << true
                                 << int(Qt::NoModifier);
    // With the focus in the text box the key still has to reach the window's default button rather
    // than be swallowed by the read-only text.
    QTest::newRow("help: keypad Enter in text")
        << "help" << int(Qt::Key_Enter) << true << true << int(Qt::NoModifier);
    QTest::newRow("help: Esc in text")
        << "help" << int(Qt::Key_Escape) << true << true << int(Qt::NoModifier);
    QTest::newRow("tech: Esc") << "tech" << int(Qt::Key_Escape) << false << true
                               << int(Qt::NoModifier);
    QTest::newRow("tech: Esc in text")
        << "tech" << int(Qt::Key_Escape) << true << true << int(Qt::NoModifier);
    QTest::newRow("tech: Enter") << "tech" << int(Qt::Key_Return) << true << false
                                 << int(Qt::NoModifier);
    QTest::newRow("card list: Esc")
        << "pci" << int(Qt::Key_Escape) << false << true << int(Qt::NoModifier);
    // The Close button has the focus here, yet Enter must not press it: in this window only Escape
    // does.
    QTest::newRow("card list: Enter")
        << "pci" << int(Qt::Key_Return) << false << false << int(Qt::NoModifier);
    // Keys with Ctrl, Alt or Shift are not the plain ones; the keypad's are.
    QTest::newRow("help: Ctrl+Esc")
        << "help" << int(Qt::Key_Escape) << false << false << int(Qt::ControlModifier);
    QTest::newRow("tech: Shift+Esc")
        << "tech" << int(Qt::Key_Escape) << false << false << int(Qt::ShiftModifier);
    QTest::newRow("help: Alt+Enter in text")
        << "help" << int(Qt::Key_Return) << true << false << int(Qt::AltModifier);
    // Qt reports the keypad as a modifier too, so a test for "no modifiers at all" would wrongly
    // turn this key away.
    QTest::newRow("help: keypad Enter")
        << "help" << int(Qt::Key_Enter) << false << true << int(Qt::KeypadModifier);
}

void TestSupporterWindows::keys() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(bool, onTextBox);
    QFETCH(bool, hides);
    QFETCH(int, modifiers);

    MainWindow main;
    // Must be a direct child of the client area, where the Start button looks for a board image.
    auto* board = new RecordingBoard(main.client);
    const Built built = build(kind, &main.window);
    // The supporter hides the support and card-list windows on Close; here
    // the click alone is wired the same way.
    if (kind != "help")
        QObject::connect(built.button, &QPushButton::clicked, built.window.get(), &QWidget::hide);
    int clicks = 0;
    // Counted separately from the hiding, so that a key handled twice, by the button and by the
    // window, would show up as two clicks.
    QObject::connect(built.button, &QPushButton::clicked, [&clicks] { ++clicks; });
    built.window->show();

    QTest::keyClick(onTextBox ? built.textBox : built.button, Qt::Key(key),
                    Qt::KeyboardModifiers::fromInt(modifiers));
    QCOMPARE(clicks, hides ? 1 : 0);
    QCOMPARE(built.window->isVisible(), !hides);
    // Only the help window's button sends the start message; for the other kinds the board must
    // stay untouched even when the window hides.
    QCOMPARE(board->starts, kind == "help" && hides ? 1 : 0);
}

void TestSupporterWindows::heldKeysPressNothing_data() {
    addKinds();
    QTest::newRow("help") << "help";
    QTest::newRow("tech") << "tech";
    QTest::newRow("card list") << "pci";
}

// The repeats of Esc or Enter held down since another window closed reach
// this one as it takes the focus: they press none of its buttons; a fresh
// press still does.
void TestSupporterWindows::heldKeysPressNothing() {
    QFETCH(QString, kind);
    MainWindow main;
    auto* board = new RecordingBoard(main.client);
    const Built built = build(kind, &main.window);
    int clicks = 0;
    QObject::connect(built.button, &QPushButton::clicked, [&clicks] { ++clicks; });
    built.window->show();
    built.button->setFocus();
    // The last argument of the event below marks it as an auto-repeat, which is how a key held
    // down since an earlier window arrives. Escape and Enter are both tried, as the help window's
    // button answers to either.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // As the window system delivers it: to the window, which hands it on.
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        // The native window handle exists only once the window has been shown. sendEvent delivers
        // at once, so the click count can be read right after the loop.
        QCoreApplication::sendEvent(built.window->windowHandle(), &held);
    }
    QCOMPARE(clicks, 0);
    QVERIFY(built.window->isVisible());
    QCOMPARE(board->starts, 0);
    // The refusal must concern repeats only and leave no lasting effect: a first press still
    // clicks, and exactly once.
    QTest::keyClick(built.button, Qt::Key_Escape);
    QCOMPARE(clicks, 1);
}

void TestSupporterWindows::closeBoxHidesForGood_data() {
    addKinds();
    QTest::newRow("help") << "help";
    QTest::newRow("tech") << "tech";
    QTest::newRow("card list") << "pci";
}

void TestSupporterWindows::closeBoxHidesForGood() {
    QFETCH(QString, kind);
    MainWindow main;
    const Built built = build(kind, &main.window);
    // A QPointer turns null when its object is deleted, so it can tell a hidden window from a
    // destroyed one without touching freed memory.
    const QPointer<QWidget> window = built.window.get();
    window->show();
    QVERIFY(window->close());
    // A window deleted on close would be deleted through a posted event, which waits for the event
    // loop. Sending those events by hand makes such a deletion happen before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    // Closing must leave the window usable, not merely alive.
    window->show();
    QVERIFY(window->isVisible());
}

void TestSupporterWindows::startSendsToFirstBoardImage() {
    MainWindow main;
    // Comes first among the children, so the search has to pass over a control that is no board
    // image.
    new QLabel(QStringLiteral("not a board"), main.client);
    auto* first = new RecordingBoard(main.client);
    auto* second = new RecordingBoard(main.client);
    // Declared after `main` so that it is destroyed first; otherwise its parent would try to
    // delete an object on the stack.
    THelpForm form(&main.window, QStringLiteral("{\\rtf1 Help}"));
    form.show();

    form.StartButton->click();
    QVERIFY(!form.isVisible());
    // No event loop runs between the click and this check, so the message has to be delivered
    // before click() returns.
    QCOMPARE(first->starts, 1);
    QCOMPARE(first->lastWParam, 0);
    QCOMPARE(first->lastLParam, 0);
    // Creation order is child order: the search stops at the first match and does not send to
    // every board.
    QCOMPARE(second->starts, 0);
}

void TestSupporterWindows::startWithoutBoardImageOnlyHides() {
    MainWindow main;
    new QLabel(QStringLiteral("not a board"), main.client);
    // A board image deeper down is not one of the main window's own controls.
    auto* nested = new RecordingBoard(new QWidget(main.client));
    THelpForm form(&main.window, QStringLiteral("{\\rtf1 Help}"));
    form.show();
    form.StartButton->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(nested->starts, 0);
}

// The outer rectangle of a window: as the X server tells it, or, where the
// toolkit tells nothing of frames, with the frame the toolkit places windows by.
QRect outerRect(QWidget* window) {
    // There is an X connection only when the program runs under X11; then the server's own answer
    // is used, not the toolkit's idea of the frame.
    if (ws::X11::connection())
        return probe::outerRect(window);
    // A frame geometry equal to the plain geometry means that Qt knows of no frame. The margins
    // then come from waitForFrame and are added on all four sides.
    const QRect told = window->frameGeometry();
    return told != window->geometry()
               ? told
               : window->geometry().marginsAdded(ws::FrameExtents::waitForFrame(window));
}

void TestSupporterWindows::helpWindowCentredOverMainWindow() {
    MainWindow main;
    main.window.show();
    THelpForm form(&main.window, QStringLiteral("{\\rtf1 Help}"));
    // Works out both rectangles anew on each call, so the retrying checks below see the windows
    // where they are at that moment.
    const auto offset = [&] {
        return outerRect(&form).center() - outerRect(&main.window).center();
    };
    // Where the X server reports frames, the help window's frame stands
    // exactly where half the difference of the outer sizes puts it, also
    // when its frame was reported only after it was placed (one move).
    const auto centred = [&] {
        // Halving two sizes and taking centres in whole pixels can lose a pixel here and there, so
        // up to 2 are allowed where the frames are not reported exactly.
        if (!ws::X11::connection())
            return offset().manhattanLength() <= 2;
        const QRect over = outerRect(&main.window);
        const QRect outer = outerRect(&form);
        // For outer sizes of 600 × 400 and 305 × 138 the help window belongs 147 pixels right of
        // and 131 below the main window's corner; integer division drops the half of 147.5.
        return outer.topLeft() == over.topLeft() + QPoint((over.width() - outer.width()) / 2,
                                                          (over.height() - outer.height()) / 2);
    };
    // Where the window stands while the X11 window manager takes it on
    // counts for nothing: only once it is shown and no correction is pending.
    // A manager that answers in time gets no correction: the window stands
    // where it was first put, also when shown again (openbox leaves a zero
    // frame on a window it let go of, which must not count).
    const bool answersInTime = ws::X11::connection() && ws::FrameExtents::answerMilliseconds() > 0;
    // The checks in a lambda return from the lambda only, so the caller has to ask afterwards
    // whether one of them failed.
    const auto showCentred = [&] {
        form.show();
        // Read before the window manager has had time to react, so it records where the form put
        // itself.
        const QPoint placed = form.geometry().topLeft();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (ws::X11::connection())
            QTRY_VERIFY(!form.findChild<ws::FrameCorrection*>());
        QTRY_VERIFY2(centred(),
                     qPrintable(QString("offset %1, %2").arg(offset().x()).arg(offset().y())));
        // With a manager that answers in time the server must still report the first position,
        // which proves that no later move was needed. If the server gives no position, (-1, -1)
        // takes its place in the comparison.
        if (answersInTime)
            QCOMPARE(ws::X11::rootPosition(xcb_window_t(form.winId())).value_or(QPoint(-1, -1)),
                     placed);
    };
    if (ws::X11::connection()) // as in the program, the main window is framed first
        QTRY_VERIFY(ws::FrameExtents::reported(&main.window));
    showCentred();
    // A failure inside showCentred does not leave this function, and going on would only pile up
    // further failures.
    if (QTest::currentTestFailed())
        return;
    // Shown again after the user moved it, it is centred again.
    form.hide();
    // Moved away while hidden, so a centred position after the next show cannot be left over from
    // the first one.
    form.move(0, 0);
    showCentred();
}

void TestSupporterWindows::helpWindowForTheMainWindowsMonitor_data() {
    // The main window's place; the help window's client size, as scaled for
    // the monitor that shows the main window.
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QSize>("client");
    // The sizes follow the rule of the scaling test: a factor of 1 on the small monitor, and 1920
    // / 800 = 2.4 on the large one, which gives 732 × 331.
    QTest::newRow("on the 800 × 600 monitor") << QRect(100, 50, 600, 400) << QSize(305, 138);
    QTest::newRow("on the 1920 × 1080 monitor") << QRect(1000, 100, 600, 400) << QSize(732, 331);
    // Centred over a main window that hangs past the large monitor's right
    // edge, the help window would too: it is kept on that monitor.
    QTest::newRow("past the large monitor's edge") << QRect(2300, 600, 600, 400) << QSize(732, 331);
}

void TestSupporterWindows::helpWindowForTheMainWindowsMonitor() {
    QFETCH(QRect, mainWindow);
    QFETCH(QSize, client);
    if (QGuiApplication::screens().size() != 2)
        QSKIP("needs two monitors (test_supporter_windows_two_monitors runs this)");
    MainWindow main;
    main.window.setGeometry(mainWindow);
    main.window.show();
    // The help window takes its size from the main window's monitor while it is constructed, so
    // the main window has to be in place there before.
    QVERIFY(QTest::qWaitForWindowExposed(&main.window));
    THelpForm form(&main.window, QStringLiteral("{\\rtf1 Help}"));
    QCOMPARE(form.size(), client);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect monitor = main.window.screen()->availableGeometry();
    QVERIFY2(monitor.contains(outerRect(&form)), qPrintable(QStringLiteral("help window at %1,%2")
                                                                .arg(outerRect(&form).x())
                                                                .arg(outerRect(&form).y())));
    // A main window that hangs over the edge pushes the help window off centre, so the middle is
    // compared only when the main window lies wholly on the monitor. Only the horizontal position
    // is checked.
    if (monitor.contains(outerRect(&main.window)))
        QVERIFY(qAbs(outerRect(&form).center().x() - outerRect(&main.window).center().x()) <= 2);
}

void TestSupporterWindows::helpText() {
    // With all three switches off, only the fixed text remains. The colour table has no empty
    // first entry, so \cf0 is the grey and \cf1 to \cf3 are yellow, blue and red. RTF readers skip
    // the CR LF pairs; paragraphs end at \par alone.
    const QString expected = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
        "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
        "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n"
        "{\\b Velmora Tarvik-16 Settings Program}\\par\\par\\fs24\r\n"
        "This program will help you configure the option jumpers and settings associated with "
        "this product. You should have the product in-hand when first using this "
        "program.\\par\\par\r\n"
        "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
        "switches.\\par\\par\r\n"
        "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
        "standard and optional features of the product family.\\par\\par\r\n"
        "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
        "actually controlling the hardware device. Run this settings program again once the card "
        "is installed. Repeat the {\\cf1 setup circles} (using the same settings) to configure "
        "this program, then perform the {\\cf3 calibration circles}.\\par\\par\r\n"
        "Mouse over the highlight circles to see configuration or information popups for {\\cf1 "
        "setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its "
        "popup remain on-screen. You can have all or as many of these popups onscreen at the "
        "same time as you desire.\\par\\par\r\n"
        "}");
    QCOMPARE(THelpForm::helpText("Velmora", "Tarvik-16", false, false, false), expected);
}

void TestSupporterWindows::helpTextPieces_data() {
    QTest::addColumn<bool>("series");
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<bool>("cardList");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tail");
    const QString note = QStringLiteral(
        "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
        "configuration options for each port are handled identically; this program only shows "
        "the setup once, but you need to perform this setup for each group of options on your "
        "device.\\par\\par\r\n");
    const QString list = QStringLiteral(
        "To see a list of Tarvik-16 cards installed, click \"Display Tarvik-16 Cards Installed\" "
        "under the File menu.\\par\\par\r\n");
    // The end of the fixed text. Each expected tail begins with it, so a row also proves that no
    // other optional piece slipped in between.
    const QString plainEnd = QStringLiteral("as you desire.\\par\\par\r\n");
    QTest::newRow("series") << true << false << false
                            << "{\\b Velmora Tarvik-16 Series Settings Program}" << plainEnd + "}";
    QTest::newRow("multi-port") << false << true << false
                                << "{\\b Velmora Tarvik-16 Settings Program}"
                                << plainEnd + note + "}";
    QTest::newRow("card list") << false << false << true
                               << "{\\b Velmora Tarvik-16 Settings Program}"
                               << plainEnd + list + "}";
    // With both switches on, the note about ports comes before the sentence on the card list.
    QTest::newRow("both") << false << true << true << "{\\b Velmora Tarvik-16 Settings Program}"
                          << plainEnd + note + list + "}";
}

void TestSupporterWindows::helpTextPieces() {
    QFETCH(bool, series);
    QFETCH(bool, multiPort);
    QFETCH(bool, cardList);
    QFETCH(QString, title);
    QFETCH(QString, tail);
    const QString text = THelpForm::helpText("Velmora", "Tarvik-16", series, multiPort, cardList);
    // Checked together with the markup on both sides, so that "Series" missing or added in the
    // title would fail.
    QVERIFY(text.contains("\\cf0\r\n" + title + "\\par\\par\\fs24\r\n"));
    // On failure the message shows as much of the real ending as the expected tail is long.
    QVERIFY2(text.endsWith(tail), qPrintable(text.right(tail.size())));
}

void TestSupporterWindows::helpTextFormatting() {
    MainWindow main;
    THelpForm form(&main.window, THelpForm::helpText("Velmora", "Tarvik-16", false, false, false));
    const QTextDocument* document = form.HelpRich->document();
    QCOMPARE(document->firstBlock().text(), QStringLiteral("Velmora Tarvik-16 Settings Program"));

    struct Run {
        QString after; // the run is the first match after this text
        QString text;
        bool bold;
        double points;
        QColor colour;
    };
    const QColor grey(64, 64, 64);
    // RTF gives font sizes in half points, so \fs32 shows as 16 and \fs24 as 12. The word
    // "features" occurs earlier in plain grey, in "standard and optional features", so its search
    // starts after "popups for" to reach the coloured one.
    const Run runs[] = {
        {"", "Velmora Tarvik-16 Settings Program", true, 16, grey},
        {"", "This program will help you", false, 12, grey},
        {"", "Yellow circles", true, 12, QColor(255, 255, 64)},
        {"", "Blue circles", true, 12, QColor(64, 64, 255)},
        {"", "Red circles", true, 12, QColor(255, 64, 64)},
        {"", "setup circles", false, 12, QColor(255, 255, 64)},
        {"", "calibration circles", false, 12, QColor(255, 64, 64)},
        {"popups for", "features", false, 12, QColor(64, 64, 255)},
    };
    for (const Run& run : runs) {
        const QTextCursor found = document->find(run.text, document->find(run.after));
        QVERIFY2(!found.isNull(), qPrintable(run.text));
        // The format of the run's last character.
        const QTextCharFormat format = found.charFormat();
        // Compared with "at least bold", so a heavier weight counts as bold too.
        QCOMPARE(format.fontWeight() >= QFont::Bold, run.bold);
        QCOMPARE(format.fontPointSize(), run.points);
        QCOMPARE(format.foreground().color(), run.colour);
    }
    // A backslash or brace in the visible text would mean that some RTF markup was shown instead
    // of being interpreted.
    QVERIFY(!document->toPlainText().contains('\\'));
    QVERIFY(!document->toPlainText().contains('{'));
}

void TestSupporterWindows::supportText() {
    // The company name goes in twice and the calling hours once, in the middle of a sentence, so
    // they are passed without a capital or a full stop.
    const QString text = TTechForm::supportText("Velmora", "weekdays from 8 to 5 at 555-0100");
    QCOMPARE(text,
             QStringLiteral(
                 "There are several ways to get technical support. First and fastest is to skim "
                 "the relevant sections of the manual. However, some questions require personal "
                 "assistance, and Velmora stands ready to provide that help. You can call us "
                 "weekdays from 8 to 5 at 555-0100 for any of your product questions.\r\n\r\n"
                 "In order to provide the best and fastest support possible, we ask that you be at "
                 "your computer when you call, and have the Velmora product manual and Software "
                 "Master CD at hand."));
    MainWindow main;
    TTechForm form(&main.window, text);
    QCOMPARE(form.TechMemo->toPlainText(), QString(text).replace("\r\n", "\n"));
    QCOMPARE(form.TechMemo->document()->blockCount(), 3); // an empty line between the paragraphs
}

// Creates the QApplication before any test runs; widgets cannot be constructed without one.
QTEST_MAIN(TestSupporterWindows)
#include "test_supporter_windows.moc"
