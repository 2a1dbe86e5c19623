// What the settings program builds after its first frame (the highlights'
// lit and focus looks, the help and support windows) must change nothing on
// screen: the first frame equals the window once all of that has run, and the
// first hover still shows the rings.
#include "Fonts.h"
#include "THelpForm.h"
#include "TSetupSupporter.h"
#include "template.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Calls `onFrame` once, as soon as an event has been handled in full (a paint
// and its flush) and `ready` holds.
class FrameWatchApplication : public QApplication {
public:
    using QApplication::QApplication;

    std::function<bool()> ready;
    std::function<void()> onFrame;

    bool notify(QObject* receiver, QEvent* event) override {
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0 && onFrame && ready && ready()) {
            const std::function<void()> call = std::exchange(onFrame, {});
            call();
        }
        return handled;
    }

private:
    int m_depth = 0;
};

QList<TBoardHighlight*> highlightsOf(const TMainForm& form) {
    return form.BoardImage1->findChildren<TBoardHighlight*>();
}

bool boardPainted(const TMainForm& form) {
    const QList<TBoardHighlight*> highlights = highlightsOf(form);
    return highlights.size() == 3 &&
           std::all_of(highlights.begin(), highlights.end(),
                       [](const TBoardHighlight* h) { return h->Built(); });
}

QImage screenOf(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What a highlight must show: its ring blended into the board under it.
QImage expectedLook(const TBoardHighlight& highlight, float intensity, bool whiteCore,
                    TColor color = clNone) {
    QImage image(highlight.size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        highlight.parentBoard()->renderArea(painter, highlight.geometry());
    }
    TBoardHighlight::RenderRing(image, color == clNone ? highlight.RingColor() : color, intensity,
                                whiteCore);
    return image;
}

// Runs the event loop the way the program does (it blocks when there is
// nothing to do, so the idle moment comes) until `done` holds.
bool runUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > milliseconds)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

// The program's start, as its main() takes it.
void startLikeTheProgram(TMainForm& form) {
    form.FormCreate();
    form.setGeometry(form.screen()->availableGeometry());
    form.showMaximized();
}

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstFrameEqualsTheSettledWindow();
    void firstHoverShowsTheRings();
    void looksKeepTheTypeOfTheFirstPaint();
    void helpWindowFollowsTheFirstFrame();
};

void TestFirstFrame::initTestCase() {
    tk::installDesignFonts();
    QApplication::setFont(tk::designFont(QStringLiteral("MS Sans Serif"), 11));
}

void TestFirstFrame::firstFrameEqualsTheSettledWindow() {
    auto* app = static_cast<FrameWatchApplication*>(QCoreApplication::instance());
    TMainForm form;
    QImage first;
    bool headerAtFirstFrame = false;
    bool lookImagesAtFirstFrame = true;
    app->ready = [&form] { return boardPainted(form); };
    app->onFrame = [&] {
        first = screenOf(form);
        headerAtFirstFrame = form.SetSup->HeaderLabel != nullptr;
        const QList<TBoardHighlight*> highlights = highlightsOf(form);
        lookImagesAtFirstFrame =
            std::any_of(highlights.begin(), highlights.end(),
                        [](const TBoardHighlight* h) { return h->hasLookImages(); });
    };
    startLikeTheProgram(form);
    QVERIFY(runUntil([&] { return !first.isNull(); }));
    // The header is part of the first frame; the lit and focus looks are not
    // made yet.
    QVERIFY(headerAtFirstFrame);
    QVERIFY(!lookImagesAtFirstFrame);
    QVERIFY(runUntil([&] {
        const QList<TBoardHighlight*> highlights = highlightsOf(form);
        return form.SetSup->HelpForm && form.SetSup->HelpForm->isVisible() &&
               std::all_of(highlights.begin(), highlights.end(),
                           [](const TBoardHighlight* h) { return h->hasLookImages(); });
    }));
    form.SetSup->HelpForm->hide();
    // The board is centred before anything is painted: the settled window
    // looks exactly like the first frame, with nothing moved in between.
    runUntil([] { return false; }, 100);

    const QImage settled = screenOf(form);
    QCOMPARE(first.size(), settled.size());
    QVERIFY(first == settled);
}

void TestFirstFrame::firstHoverShowsTheRings() {
    auto* app = static_cast<FrameWatchApplication*>(QCoreApplication::instance());
    TMainForm form;
    bool entered = false;
    TBoardHighlight* connector = nullptr;
    app->ready = [&form] { return boardPainted(form); };
    // The mouse arrives right after the first frame, before anything deferred ran.
    app->onFrame = [&] {
        connector = form.findChild<TBoardHighlight*>(QStringLiteral("ConnectorHighlight"));
        connector->MouseEnter(false);
        // Pinned: the board centres itself after the first frame, and a hover
        // popup would close once the hot spot has moved away from the pointer.
        connector->PinGroup();
        entered = true;
    };
    startLikeTheProgram(form);
    QVERIFY(runUntil([&] { return entered; }));
    QVERIFY(connector->Popup() && connector->Popup()->isVisible());
    runUntil([] { return false; }, 50);

    const QImage shown = connector->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const bool focus = connector->Active() && connector->Lit();
    const QImage expected = focus ? expectedLook(*connector, connector->FocusIntensity(), true)
                                  : expectedLook(*connector, connector->LitIntensity(), false);
    QVERIFY(shown == expected);
    QVERIFY(shown != expectedLook(*connector, connector->RestIntensity(), false));
    connector->Popup()->close();
}

// Images are made once, at the first paint: a later change of type must not
// colour the looks that were still waiting to be made.
void TestFirstFrame::looksKeepTheTypeOfTheFirstPaint() {
    auto* app = static_cast<FrameWatchApplication*>(QCoreApplication::instance());
    TMainForm form;
    TBoardHighlight* connector = nullptr;
    app->ready = [&form] { return boardPainted(form); };
    app->onFrame = [&] {
        connector = form.findChild<TBoardHighlight*>(QStringLiteral("ConnectorHighlight"));
        connector->setHighlightType(htCalibration);
    };
    startLikeTheProgram(form);
    QVERIFY(runUntil([&] { return connector && connector->hasLookImages(); }));
    QVERIFY(connector->LitImage() == expectedLook(*connector, 0.5f, false, clBlue));
    QVERIFY(connector->FocusImage() == expectedLook(*connector, 1.0f, true, clBlue));
}

// Counts the times a help window is shown, from the application's start on.
class HelpShowCounter : public QObject {
public:
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<THelpForm*>(watched))
            ++shown;
        return false;
    }
};

// The hidden help and support windows are no part of the first frame: they
// are built after it, and the help window still shows on its own a moment
// later, once, with the header above the board.
void TestFirstFrame::helpWindowFollowsTheFirstFrame() {
    auto* app = static_cast<FrameWatchApplication*>(QCoreApplication::instance());
    HelpShowCounter shows;
    app->installEventFilter(&shows);
    TMainForm form;
    bool framed = false;
    bool windowsAtFirstFrame = true;
    app->ready = [&form] { return boardPainted(form); };
    app->onFrame = [&] {
        framed = true;
        windowsAtFirstFrame = form.SetSup->HelpForm || form.SetSup->TechForm ||
                              !form.findChildren<THelpForm*>().isEmpty();
    };
    startLikeTheProgram(form);
    QVERIFY(runUntil([&] { return framed; }));
    QVERIFY2(!windowsAtFirstFrame, "a help or support window was built before the first frame");

    QVERIFY(runUntil([&] { return form.SetSup->HelpForm && form.SetSup->HelpForm->isVisible(); }));
    QVERIFY(form.SetSup->TechForm && !form.SetSup->TechForm->isVisible());
    QCOMPARE(form.findChildren<THelpForm*>().size(), 1);
    const QLabel* header = form.SetSup->HeaderLabel;
    QVERIFY(header && header->isVisible());
    QCOMPARE(header->text(), QStringLiteral("Tarvik-16 Settings Program"));
    const QRect board(form.BoardImage1->mapTo(&form, QPoint(0, 0)), form.BoardImage1->size());
    QVERIFY2(header->mapTo(&form, QPoint(0, header->height())).y() <= board.top(),
             "the header does not stand above the board");

    // Once: hidden again, it stays hidden.
    form.SetSup->HelpForm->hide();
    runUntil([] { return false; }, 300);
    QVERIFY(!form.SetSup->HelpForm->isVisible());
    QCOMPARE(shows.shown, 1);
    app->removeEventFilter(&shows);
}

int main(int argc, char* argv[]) {
    FrameWatchApplication app(argc, argv);
    TestFirstFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_firstframe.moc"
