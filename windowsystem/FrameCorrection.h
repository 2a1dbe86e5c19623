#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace ws {

// A window placed by a frame that may be a guess: when the window system
// reports another frame later, the window moves to where that frame would
// have put it, unless it no longer stands where it was placed (the user or
// the window manager moved it since). Lives as a child of the window until
// the window is mapped with its frame known, or moved by others, or hidden.
//
// On X11 only what the manager tells after the placement counts (a frame
// property from an earlier showing is stale), and a window that has asked
// to be mapped moves only once the manager has mapped it: a move made while
// the manager takes the window on can be lost.
class FrameCorrection : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The client area's top-left corner for a given frame.
    using Placement = std::function<QPoint(const QMargins& frame)>;

    // Places `window` by `frame` now and by the real frame once it is reported.
    static void place(QWidget* window, const QMargins& frame, Placement placement);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrameCorrection(QWidget* window);
    void check();
    bool standsAtOneOfOurPlaces() const;
    void finish();

    QWidget* const m_window;
    // Interned once: the filter sees every event of the connection.
    const unsigned m_extentsAtom;
    QMargins m_frame;
    Placement m_placement;
    QPoint m_placed;
    // Every place the window was put since the last placement.
    QList<QPoint> m_ours;
    bool m_mapSeen;      // on X11: mapped, as the event stream tells it
    bool m_told = false; // on X11: the manager set the frame since the placement
    bool m_finished = false;
};

} // namespace ws
