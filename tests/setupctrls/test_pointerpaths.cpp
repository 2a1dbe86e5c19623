// Hover popups against the real pointer: under a window manager (xcb) the
// pointer crosses frames the program hears nothing about. Every check asks
// the window system whether a popup is mapped.
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// A main window with a board, the two linked filter hot spots at its edges
// and a connector hot spot; the popups open right of the window, another
// window of the program stands below it, and the desktop shows elsewhere.
// All of it fits the offscreen platform's 800 × 600 screen.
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
        window.setGeometry(10, 40, 420, 300);
        board->setAutoSize(false);
        board->setCenterOnForm(false);
        board->setGeometry(0, 0, 420, 260);
        board->setMenu(window.menuBar());
        QImage picture(420, 260, QImage::Format_RGB32);
        picture.fill(qRgb(30, 90, 40));
        board->setPicture(picture);
        auto* filterPanel = new TRadioPanel(client);
        filterPanel->setGeometry(470, 40, 216, 120);
        auto* connectorPanel = new TRadioPanel(client);
        connectorPanel->setGeometry(470, 330, 194, 9);
        for (TBoardHighlight* h : {left, right}) {
            h->setTitle(QStringLiteral("Manual &Filter Selection"));
            h->setRadioPanel(filterPanel);
        }
        left->setGeometry(0, 60, 30, 120);
        right->setGeometry(390, 60, 30, 120);
        connector->setTitle(QStringLiteral("&Connector"));
        connector->setHighlightType(htOptions);
        connector->setGeometry(50, 0, 320, 50);
        connector->setRadioPanel(connectorPanel);
        other.setWindowTitle(QStringLiteral("Other window"));
        other.setGeometry(20, 420, 260, 100);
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
    void menuEntryChecksOnlyWhilePinned();
    void randomWalkLeavesNoHoverPopupOpen();

private:
    QPoint place(const QString& name) const;
    QString hoverPopupAwayFromThePointer() const;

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
    QTRY_VERIFY(!probe::isMapped(m_desk->filterPopup()));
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
    if (name == QLatin1String("board"))
        return d.board->mapToGlobal(QPoint(200, 200));
    if (name == QLatin1String("client"))
        return inner.center();
    if (name == QLatin1String("title")) // the frame above the client area
        return QPoint(inner.center().x(), (outer.top() + inner.top()) / 2);
    if (name == QLatin1String("border")) // the frame below the client area
        return QPoint(inner.center().x(), (outer.bottom() + inner.bottom() + 1) / 2);
    if (name == QLatin1String("above")) // the desktop just above the popup's frame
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
        QTRY_VERIFY_WITH_TIMEOUT(!probe::isMapped(popup), 1000);
    }
    QCOMPARE(m_desk->filterEntry()->isChecked(), checked);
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
    const quint32 seed = quint32(qEnvironmentVariableIntValue("TARVIK_WALK_SEED"))
                             ? quint32(qEnvironmentVariableIntValue("TARVIK_WALK_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("walk seed %u (TARVIK_WALK_SEED repeats it)", seed);
    QRandomGenerator random(seed);
    const auto inside = [&random](QRect r) {
        return QPoint(r.left() + random.bounded(r.width()), r.top() + random.bounded(r.height()));
    };
    const auto globalRect = [](const QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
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
        moveTo(target, int(random.bounded(60)));
        QTRY_VERIFY2_WITH_TIMEOUT(hoverPopupAwayFromThePointer().isEmpty(),
                                  qPrintable(hoverPopupAwayFromThePointer()), 1000);
    }
}

QTEST_MAIN(TestPointerPaths)
#include "test_pointerpaths.moc"
