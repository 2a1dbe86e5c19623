// Hover popups against the real pointer: under a window manager (xcb) the
// pointer crosses frames the program hears nothing about. Every check asks
// the window system whether a popup is mapped. Jumps test the frames; hand
// paths (HandPath) test the way from a hot spot to a popup that stands apart
// from it, as the filter page's does.
#include "HandPath.h"
#include "HoverIntent.h"
#include "PlacedBoard.h"
#include "PopupHoverWatch.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A main window with a board, the two linked filter hot spots at its edges
// and a connector hot spot, laid out as on the settings program's main page:
// the filter popup opens over the middle of the board, well apart from both
// filter hot spots; the connector popup overlaps its hot spot. Another window
// of the program stands below, and the desktop shows elsewhere. All of it
// fits the offscreen platform's 800 × 600 screen.
struct Desk {
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    TBoardImage* board = new TBoardImage(client);
    TBoardHighlight* left = new TBoardHighlight(board);
    TBoardHighlight* connector = new TBoardHighlight(board);
    TBoardHighlight* right = new TBoardHighlight(board);
    QWidget other;

    Desk() {
        window.setCentralWidget(client);
        window.menuBar()->addMenu(QStringLiteral("&Help"));
        window.setGeometry(10, 40, 650, 380);
        support::placeBoard(board, QRect(0, 0, 650, 350));
        board->setMenu(window.menuBar());
        QImage picture(650, 350, QImage::Format_RGB32);
        picture.fill(qRgb(30, 90, 40));
        board->setPicture(picture);
        auto* filterPanel = new TRadioPanel(client);
        filterPanel->setGeometry(180, 120, 216, 120);
        auto* connectorPanel = new TRadioPanel(client);
        connectorPanel->setGeometry(420, 30, 194, 9);
        for (TBoardHighlight* h : {left, right}) {
            h->setTitle(QStringLiteral("Manual &Filter Selection"));
            h->setRadioPanel(filterPanel);
        }
        left->setGeometry(0, 100, 30, 120);
        right->setGeometry(620, 100, 30, 120);
        connector->setTitle(QStringLiteral("&Connector"));
        connector->setHighlightType(htOptions);
        connector->setGeometry(400, 0, 200, 50);
        connector->setRadioPanel(connectorPanel);
        other.setWindowTitle(QStringLiteral("Other window"));
        other.setGeometry(20, 500, 260, 80);
    }

    QList<TPopupForm*> popups() const {
        QList<TPopupForm*> built;
        for (const TBoardHighlight* h : {left, right, connector})
            if (h->Popup())
                built << h->Popup();
        return built;
    }
    TPopupForm* filterPopup() const { return left->Popup() ? left->Popup() : right->Popup(); }
    QAction* filterEntry() const {
        for (QAction* item : window.menuBar()->actions())
            if (item->menu() && item->text() == QLatin1String("&Settings"))
                return item->menu()->actions().value(0);
        return nullptr;
    }
};

QPoint centreOf(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString pointText(QPoint p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// Asks `problem` until it reports none or `milliseconds` have passed; returns
// what it reported last, so a failure names the state at that moment.
QString problemAfter(const std::function<QString()>& problem, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    QString seen = problem();
    while (!seen.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(10);
        seen = problem();
    }
    return seen;
}

// Generous bounds for what the X server and the window manager do on a
// loaded machine; the program's own promises are checked on its own clock.
constexpr int kServerMilliseconds = 5000;
// Once the pointer rests off the popup and its hot spots, the popup closes within this.
constexpr int kRestCloseMilliseconds = 300;

// Notes, on the test's clock, when a window was last hidden.
class HideClock : public QObject {
public:
    HideClock(QWidget* window, const QElapsedTimer& clock) : m_clock(clock) {
        window->installEventFilter(this);
    }
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            hiddenAt = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

bool contains(const QWidget* w, QPoint global) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(global);
}

// Moves the real pointer; the window system tells the program as it would for
// a hand on the mouse (a jump, like a fast move).
void moveTo(QPoint global, int pauseMs) {
    QCursor::setPos(global);
    QTest::qWait(pauseMs);
}

} // namespace

class TestPointerPaths : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void paths_data();
    void paths();
    void handPaths_data();
    void handPaths();
    void menuEntryChecksOnlyWhilePinned();
    void lateEnteringOpensNothing();
    void randomWalkLeavesNoHoverPopupOpen();

private:
    QPoint place(const QString& name) const;
    QString hoverPopupAwayFromThePointer() const;
    bool openByHover(TBoardHighlight* spot);

    std::unique_ptr<Desk> m_desk;
    QPoint m_desktop;
};

void TestPointerPaths::initTestCase() {
    m_desk = std::make_unique<Desk>();
    m_desk->window.show();
    m_desk->other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_desk->window));
    QVERIFY(QTest::qWaitForWindowExposed(&m_desk->other));
    QTRY_VERIFY(m_desk->left->Built() && m_desk->right->Built() && m_desk->connector->Built());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_desktop = screen.bottomRight() - QPoint(40, 40);
    moveTo(m_desktop, 50);
    // Build both popups once, so that every path meets them where they stand.
    for (TBoardHighlight* h : {m_desk->left, m_desk->connector}) {
        h->MenuClick(h);
        QVERIFY(QTest::qWaitForWindowExposed(h->Popup()));
        h->Popup()->close();
    }
}

void TestPointerPaths::cleanup() {
    moveTo(m_desktop, 0);
    for (TPopupForm* popup : m_desk->popups())
        if (popup->isVisible())
            popup->close();
    for (TPopupForm* popup : m_desk->popups())
        QTRY_VERIFY_WITH_TIMEOUT(!probe::isMapped(popup), kServerMilliseconds);
    QTest::qWait(30);
}

// Named places on the screen.
QPoint TestPointerPaths::place(const QString& name) const {
    const Desk& d = *m_desk;
    const TPopupForm* popup = d.filterPopup();
    const QRect outer = probe::outerRect(popup);
    const QRect inner(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    if (name == QLatin1String("left"))
        return centreOf(d.left);
    if (name == QLatin1String("right"))
        return centreOf(d.right);
    if (name == QLatin1String("connector"))
        return centreOf(d.connector);
    if (name == QLatin1String("board")) // clear of both popups
        return d.board->mapToGlobal(QPoint(520, 300));
    if (name == QLatin1String("below left")) // down from the left hot spot, away from the popup
        return d.board->mapToGlobal(QPoint(15, 335));
    if (name == QLatin1String("halfway")) // on the board, between the left hot spot and the popup
        return (centreOf(d.left) + QPoint(outer.left(), centreOf(d.left).y())) / 2;
    if (name == QLatin1String("connector client"))
        return probe::outerRect(d.connector->Popup()).center();
    if (name ==
        QLatin1String("client")) // where the X server has it, not where the toolkit last heard
        return outer.center();
    if (name == QLatin1String("title")) // the frame above the client area
        return QPoint(inner.center().x(), (outer.top() + inner.top()) / 2);
    if (name == QLatin1String("border")) // the frame below the client area
        return QPoint(inner.center().x(), (outer.bottom() + inner.bottom() + 1) / 2);
    if (name == QLatin1String("above")) // the board just above the popup's frame
        return QPoint(inner.center().x(), outer.top() - 8);
    if (name == QLatin1String("other"))
        return centreOf(&d.other);
    if (name == QLatin1String("desktop"))
        return m_desktop;
    qFatal("unknown place %s", qPrintable(name));
}

void TestPointerPaths::paths_data() {
    QTest::addColumn<QStringList>("steps"); // places, and "click" on the place before
    QTest::addColumn<int>("pauseMs");       // between steps: a slow hand, or a fast jump
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("checked");
    const auto path = [](const char* steps) { return QString::fromLatin1(steps).split(' '); };
    for (const int pause : {150, 0}) {
        const QByteArray speed = pause ? "" : ", fast";
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(name + speed);
        };
        row("hot spot stays open") << path("left") << pause << true << false;
        row("out across the title bar") << path("left title above") << pause << false << false;
        row("frame, hot spot, away") << path("left title left board") << pause << false << false;
        row("lower frame, hot spot, away")
            << path("left border left board") << pause << false << false;
        row("client, out") << path("left client board") << pause << false << false;
        row("client, hot spot, away") << path("left client left board") << pause << false << false;
        row("frame onto client stays") << path("left title client") << pause << true << true;
        row("frame, another window") << path("left border other") << pause << false << false;
        row("another window") << path("left other") << pause << false << false;
        row("desktop") << path("left desktop") << pause << false << false;
        row("linked twin") << path("left right") << pause << true << false;
        row("click pins") << path("left click board desktop") << pause << true << true;
    }
}

void TestPointerPaths::paths() {
    QFETCH(QStringList, steps);
    QFETCH(int, pauseMs);
    QFETCH(bool, open);
    QFETCH(bool, checked);
    TPopupForm* popup = m_desk->filterPopup();
    for (const QString& step : steps) {
        if (step == QLatin1String("click")) {
            TBoardHighlight* h = m_desk->left;
            QTest::mouseClick(h, Qt::LeftButton, {}, h->mapFromGlobal(QCursor::pos()));
            continue;
        }
        moveTo(place(step), pauseMs);
        // The popup stands where the next places are measured from.
        if (step == QLatin1String("left"))
            QVERIFY(QTest::qWaitForWindowExposed(popup));
    }
    if (open) {
        QTest::qWait(300); // several turns of the pointer watch
        QVERIFY(probe::isMapped(popup));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!probe::isMapped(popup), kServerMilliseconds);
    }
    QCOMPARE(m_desk->filterEntry()->isChecked(), checked);
}

// Puts the pointer on `spot` and waits until the X server shows its popup.
bool TestPointerPaths::openByHover(TBoardHighlight* spot) {
    moveTo(centreOf(spot), 0);
    TPopupForm* popup = spot == m_desk->connector ? spot->Popup() : m_desk->filterPopup();
    return problemAfter(
               [popup] { return probe::isMapped(popup) ? QString() : QStringLiteral("hidden"); },
               kServerMilliseconds)
        .isEmpty();
}

void TestPointerPaths::handPaths_data() {
    // The hand starts on the first place, a hot spot whose popup it opened,
    // and moves on to each further place in turn.
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<int>("milliseconds"); // per stretch; 0: a slow drift at 100 px/s
    QTest::addColumn<QString>("outcome");
    const auto path = [](const char* places) { return QString::fromLatin1(places).split('|'); };
    // Arrives on the popup, which stays all the way and is then pinned until
    // the pointer leaves it.
    for (const int ms : {300, 450, 600}) {
        const QByteArray pace = " in " + QByteArray::number(ms) + " ms";
        QTest::newRow("left filter hot spot to its popup" + pace)
            << path("left|client") << ms << "pinned";
        QTest::newRow("right filter hot spot to its popup" + pace)
            << path("right|client") << ms << "pinned";
    }
    QTest::newRow("connector to its popup")
        << path("connector|connector client") << 400 << "pinned";
    QTest::newRow("slow drift to the popup") << path("left|client") << 0 << "pinned";
    // Never heads for the popup: closed as the pointer leaves the hot spot.
    QTest::newRow("away from the popup") << path("left|below left") << 400 << "closed on leaving";
    QTest::newRow("away, then round to the popup")
        << path("left|below left|client") << 400 << "closed on leaving";
    // Heads for it, then rests short of it or turns away.
    QTest::newRow("stops halfway") << path("left|halfway") << 400 << "closed after rest";
    QTest::newRow("turns back") << path("left|halfway|below left") << 350 << "closed after rest";
    QTest::newRow("veers to the connector")
        << path("left|halfway|connector") << 350 << "connector opens";
}

void TestPointerPaths::handPaths() {
    QFETCH(QStringList, places);
    QFETCH(int, milliseconds);
    QFETCH(QString, outcome);
    TBoardHighlight* start = places.first() == QLatin1String("right")       ? m_desk->right
                             : places.first() == QLatin1String("connector") ? m_desk->connector
                                                                            : m_desk->left;
    QVERIFY2(openByHover(start), "the hot spot's popup did not show");
    TPopupForm* popup = start == m_desk->connector ? start->Popup() : m_desk->filterPopup();
    QElapsedTimer clock;
    clock.start();
    const HideClock hides(popup, clock);
    const bool arrives = outcome == QLatin1String("pinned");

    // Hand over hand along the stretches; a popup on the way must stay mapped
    // at every motion, as the X server tells.
    QString lost;
    for (qsizetype i = 1; i < places.size() && lost.isEmpty(); ++i) {
        const QPoint from = QCursor::pos();
        const QPoint to = place(places[i]);
        const int ms =
            milliseconds ? milliseconds : int(QLineF(from, to).length() * 1000 / 100); // 100 px/s
        HandPath(from, to, ms).drive([&] {
            if (arrives && !probe::isMapped(popup))
                lost = QStringLiteral("closed on the way, with the pointer at %1 after %2 ms")
                           .arg(pointText(QCursor::pos()))
                           .arg(clock.elapsed());
            return lost.isEmpty();
        });
    }
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    const qint64 restAt = clock.elapsed();

    if (arrives) {
        // Arrival is the popup's "moved onto it": pinned until the pointer leaves it.
        QString pinned = problemAfter(
            [&] {
                return popup->CloseOnLeave() && popup->Highlight->Pinned()
                           ? QString()
                           : QStringLiteral("not pinned, pointer at %1")
                                 .arg(pointText(QCursor::pos()));
            },
            kServerMilliseconds);
        QVERIFY2(pinned.isEmpty(), qPrintable(pinned));
        QTest::qWait(2 * HoverIntent::kGraceMilliseconds); // resting on it keeps it
        QVERIFY2(probe::isMapped(popup), "a popup the pointer rests on closed");
        HandPath(QCursor::pos(), place(QStringLiteral("board")), 400).drive();
        QTRY_VERIFY_WITH_TIMEOUT(!probe::isMapped(popup), kServerMilliseconds);
        return;
    }
    if (outcome == QLatin1String("closed on leaving")) {
        // Decided as the pointer left the hot spot, long before it came to rest.
        QVERIFY2(
            hides.hiddenAt >= 0 && hides.hiddenAt < restAt,
            qPrintable(
                QStringLiteral("hidden at %1 ms, rest at %2 ms").arg(hides.hiddenAt).arg(restAt)));
    } else if (outcome == QLatin1String("closed after rest")) {
        QTRY_VERIFY_WITH_TIMEOUT(hides.hiddenAt >= 0, kServerMilliseconds);
        QVERIFY2(hides.hiddenAt - restAt <= kRestCloseMilliseconds,
                 qPrintable(QStringLiteral("hidden %1 ms after the pointer came to rest")
                                .arg(hides.hiddenAt - restAt)));
    } else { // the connector's popup opens on the way, and this one closes
        QTRY_VERIFY_WITH_TIMEOUT(probe::isMapped(m_desk->connector->Popup()), kServerMilliseconds);
        QVERIFY2(
            hides.hiddenAt >= 0 && hides.hiddenAt <= restAt + kRestCloseMilliseconds,
            qPrintable(
                QStringLiteral("hidden at %1 ms, rest at %2 ms").arg(hides.hiddenAt).arg(restAt)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!probe::isMapped(popup), kServerMilliseconds);
}

// On a busy machine the toolkit can tell of a hot spot's entering after the
// pointer has gone on: that opens no page; the pointer's real coming does.
void TestPointerPaths::lateEnteringOpensNothing() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the X server's word on where the pointer is");
    TBoardHighlight* left = m_desk->left;
    TPopupForm* popup = m_desk->filterPopup();
    moveTo(place(QStringLiteral("board")), 50); // over the program's window, clear of hot spots
    const QPoint inside = left->rect().center();
    QEnterEvent late(inside, left->mapTo(left->window(), inside), left->mapToGlobal(inside));
    QCoreApplication::sendEvent(left, &late);
    QVERIFY2(!left->Lit() && popup->isHidden(), "opened at once"); // the watch would close it soon
    QTest::qWait(300);
    QVERIFY(!left->Lit());
    QVERIFY(!probe::isMapped(popup));

    QVERIFY2(openByHover(left), "the hot spot's popup did not show when the pointer came");
}

void TestPointerPaths::menuEntryChecksOnlyWhilePinned() {
    QAction* entry = m_desk->filterEntry();
    QVERIFY(!entry->isCheckable()); // no empty box beside an entry whose popup is not pinned
    entry->trigger();
    TPopupForm* popup = m_desk->filterPopup();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(entry->isChecked());
    QTest::qWait(200); // the pointer is on the desktop: pinned, it stays
    QVERIFY(probe::isMapped(popup));
    popup->DoneButton()->click();
    QTRY_VERIFY(!probe::isMapped(popup));
    QVERIFY(!entry->isChecked() && !entry->isCheckable());
}

// A hover popup that is mapped although the pointer is neither over it (frame
// included) nor over a hot spot of its group: its title and the pointer; empty
// when there is none.
QString TestPointerPaths::hoverPopupAwayFromThePointer() const {
    const QPoint pointer = QCursor::pos();
    for (const TBoardHighlight* owner : {m_desk->left, m_desk->connector}) {
        const TPopupForm* popup = owner->Popup();
        if (!popup || !probe::isMapped(popup) || probe::outerRect(popup).contains(pointer))
            continue;
        const bool onGroup = owner == m_desk->connector ? contains(m_desk->connector, pointer)
                                                        : contains(m_desk->left, pointer) ||
                                                              contains(m_desk->right, pointer);
        if (!onGroup)
            return QStringLiteral("%1 open with the pointer at %2,%3")
                .arg(popup->windowTitle())
                .arg(pointer.x())
                .arg(pointer.y());
    }
    return {};
}

void TestPointerPaths::randomWalkLeavesNoHoverPopupOpen() {
    // Most of this program's time, at a hand's pace: ctest runs it as a test
    // of its own, beside the other functions.
    if (qEnvironmentVariableIsSet("TARVIK_WALK_APART"))
        QSKIP("the walk runs as a test of its own (TARVIK_WALK_APART)");
    quint32 seed = QRandomGenerator::global()->generate();
    if (const QByteArray given = qgetenv("TARVIK_WALK_SEED"); !given.isEmpty()) {
        bool ok = false;
        seed = given.trimmed().toUInt(&ok);
        QVERIFY2(ok, "TARVIK_WALK_SEED takes a number from 0 to 4294967295");
    }
    qInfo("walk seed %u (TARVIK_WALK_SEED=%u repeats it)", seed, seed);
    QRandomGenerator random(seed);
    const auto inside = [&random](QRect r) {
        return QPoint(r.left() + random.bounded(r.width()), r.top() + random.bounded(r.height()));
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Desk& d = *m_desk;
    for (int move = 0; move < 400; ++move) {
        QPoint target;
        const int kind = int(random.bounded(8));
        const QList<TPopupForm*> shown = [&] {
            QList<TPopupForm*> list;
            for (TPopupForm* p : d.popups())
                if (p->isVisible())
                    list << p;
            return list;
        }();
        if (kind <= 2) { // a hot spot
            const TBoardHighlight* spots[] = {d.left, d.right, d.connector};
            target = inside(globalRect(spots[random.bounded(3)]));
        } else if (kind <= 5 && !shown.isEmpty()) { // a popup: client area or frame
            const TPopupForm* p = shown[int(random.bounded(qsizetype(shown.size())))];
            const QRect outer = probe::outerRect(p);
            const QRect inner = globalRect(p);
            // The frame's strips above and below the client area.
            const QRect title(outer.left(), outer.top(), outer.width(), inner.top() - outer.top());
            const QRect foot(outer.left(), inner.bottom() + 1, outer.width(),
                             outer.bottom() - inner.bottom());
            const QRect frame = kind == 4 ? title : foot;
            target = inside(kind == 3 || frame.isEmpty() ? inner : frame);
        } else if (kind == 6) { // the board, the menu bar, another window
            target = inside(random.bounded(2) ? globalRect(&d.window) : globalRect(&d.other));
        } else { // the desktop
            target = inside(screen);
        }
        // One move in four at a hand's pace, the others jumps.
        const bool paced = random.bounded(4) == 0;
        const int ms = paced ? 300 + int(random.bounded(301)) : int(random.bounded(60));
        if (paced)
            HandPath(QCursor::pos(), target, ms).drive();
        else
            moveTo(target, ms);
        const QString left =
            problemAfter([this] { return hoverPopupAwayFromThePointer(); }, kServerMilliseconds);
        QVERIFY2(left.isEmpty(),
                 qPrintable(QStringLiteral("move %1 (%2 to %3): %4; TARVIK_WALK_SEED=%5")
                                .arg(move)
                                .arg(paced ? QStringLiteral("%1 ms by hand").arg(ms)
                                           : QStringLiteral("jump"))
                                .arg(pointText(target))
                                .arg(left)
                                .arg(seed)));
    }
}

QTEST_MAIN(TestPointerPaths)
#include "test_pointerpaths.moc"
