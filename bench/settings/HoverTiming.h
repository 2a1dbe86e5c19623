#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>

#include <functional>

// Mouse entry on a hot spot until the window it opens has painted: the first
// time, then again after it closed, as the median of repeated runs. Shared by
// the settings program's hover benchmark and its fair baseline, so that both
// are timed the same way.
//
// The pointer moves as a hand moves it, through the platform (on xcb the X
// server warps it, and the program hears of it as of a real pointer); that
// move is outside the timed part, which runs from the entering reaching the
// hot spot until the window is shown and has painted.
namespace bench {

// Processes events until `done` holds, for at most `milliseconds`.
bool processUntil(const std::function<bool()>& done, int milliseconds);

// Moves the pointer to the bottom right corner of the primary screen's work
// area, before any window shows: a pointer that a previous run left on the
// hot spot must not open the popup at start.
void parkPointer();

struct HoverSubject {
    QWidget* hotSpot = nullptr;
    QPoint inside; // where the pointer enters, in the hot spot's coordinates
    QPoint away;   // global: on the main window, on no hot spot and no popup
    // The window the entry opens; null while there is none.
    std::function<QWidget*()> opened;
    // Hides that window again (the pointer is away by then).
    std::function<void()> close;
};

class HoverApplication : public QApplication {
public:
    HoverApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Prints, in microseconds, the first entry and the median of the
    // re-showings, each until the window was visible and until it had
    // painted, and returns 0; prints what went wrong and returns 1 where
    // the pointer did not get there or no window showed.
    int reportHover(const HoverSubject& subject);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct Timing {
        double shownMicroseconds = 0;
        double paintedMicroseconds = 0;
    };
    // One entry; false with the reason on stderr where it failed.
    bool timeEntry(Timing& timing);
    bool movePointer(QPoint global, const std::function<bool()>& arrived, const char* where);

    const HoverSubject* m_subject = nullptr;
    bool m_armed = false;
    bool m_entered = false;
    bool m_painted = false;
    double m_shownMicroseconds = -1;
    QElapsedTimer m_clock;
};

} // namespace bench
