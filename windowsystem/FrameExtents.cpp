#include "FrameExtents.h"

#include "DevicePixels.h"
#include "FrameCorrection.h"
#include "FrameProbe.h"
#include "ScreenArea.h"
#include "X11.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ws {

namespace {

bool supportedByWindowManager(xcb_atom_t wanted) {
    xcb_connection_t* c = X11::connection();
    const X11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, X11::root(), X11::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// Asks the X11 window manager for the frame it will give the window
// (_NET_REQUEST_FRAME_EXTENTS) and returns at once; false when nobody would
// answer. The answer comes as a property on the window.
bool requestFromX11WindowManager(xcb_window_t window) {
    xcb_connection_t* c = X11::connection();
    if (!c)
        return false;
    // Without a manager running nobody answers, however fresh _NET_SUPPORTED looks.
    if (!X11::windowManagerRunning())
        return false;
    const xcb_atom_t request = X11::atom("_NET_REQUEST_FRAME_EXTENTS");
    if (!supportedByWindowManager(request))
        return false;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, X11::root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

// Asks the X11 window manager for the frame and waits a bounded time for the
// answer. It is read as a property, so the toolkit's event queue is not touched.
std::optional<QMargins> askX11WindowManager(xcb_window_t window) {
    if (!X11::connection())
        return std::nullopt;
    // openbox leaves a zero frame on a window it has let go of: on a window
    // that no manager has taken on, zero may be such a leftover, and only a
    // frame told after asking counts. Zero told again (a manager that draws
    // none) costs the whole wait.
    const std::optional<QMargins> known = X11::frameExtents(window);
    if (known && (!known->isNull() || X11::managed(window)))
        return known;
    if (!requestFromX11WindowManager(window))
        return known;
    QElapsedTimer waited;
    waited.start();
    std::optional<QMargins> answer;
    do {
        answer = X11::frameExtents(window);
        if (answer && !answer->isNull())
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (waited.elapsed() < FrameExtents::answerMilliseconds());
    return answer;
}

} // namespace

int FrameExtents::answerMilliseconds() {
    bool set = false;
    const int bound = qEnvironmentVariableIntValue("TARVIK_FRAME_ANSWER_MS", &set);
    return set ? bound : kAnswerMilliseconds;
}

QMargins FrameExtents::waitForFrame(QWidget* window) {
    window->winId(); // creates the platform window
    QWindow* handle = window->windowHandle();
    if (!handle)
        return kGuess;
    if (std::optional<QMargins> told = askX11WindowManager(xcb_window_t(handle->winId())))
        return DevicePixels::toLogical(*told, handle);
    const QMargins known = handle->frameMargins();
    return known.isNull() ? kGuess : known;
}

QMargins FrameExtents::waitForFrame(QWidget* window, const QObject* owner, Qt::WindowFlags flags) {
    FrameProbe* probe = owner ? FrameProbe::find(owner, flags) : nullptr;
    const std::optional<QMargins> asked = probe ? probe->frame() : std::nullopt;
    return asked ? *asked : waitForFrame(window);
}

bool FrameExtents::askAhead(QObject* owner, Qt::WindowFlags flags) {
    if (FrameProbe::find(owner, flags))
        return false;
    FrameProbe::ask(owner, flags);
    return true;
}

void FrameExtents::whenAsked(const QObject* owner, Qt::WindowFlags flags, QObject* context,
                             std::function<void()> then) {
    FrameProbe* probe = owner ? FrameProbe::find(owner, flags) : nullptr;
    if (probe && !probe->settled()) {
        // Queued: the answer may be read while a window is being built.
        QObject::connect(probe, &FrameProbe::settledNow, context, std::move(then),
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    QTimer::singleShot(0, context, std::move(then));
}

std::optional<QMargins> FrameExtents::reported(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return std::nullopt;
    if (X11::connection()) {
        if (std::optional<QMargins> told = X11::frameExtents(xcb_window_t(handle->winId())))
            return DevicePixels::toLogical(*told, handle);
    }
    // A manager that sets no extents still frames the window once it is shown.
    const QMargins known = window->isVisible() ? handle->frameMargins() : QMargins();
    return known.isNull() ? std::nullopt : std::optional<QMargins>(known);
}

QMargins FrameExtents::toolkitFrame(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

std::optional<QPoint> FrameExtents::clientOnServer(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!X11::connection() || !handle)
        return std::nullopt;
    const std::optional<QPoint> device = X11::rootPosition(xcb_window_t(handle->winId()));
    return device ? std::optional<QPoint>(DevicePixels::toLogical(*device)) : std::nullopt;
}

std::optional<QRect> FrameExtents::outerOnServer(const QWidget* window, const QMargins& frame) {
    QWindow* handle = window->windowHandle();
    if (!X11::connection() || !window->isVisible() || !handle || !handle->isExposed())
        return std::nullopt;
    const std::optional<QPoint> client = clientOnServer(window);
    if (!client)
        return std::nullopt;
    return QRect(*client, window->size()).marginsAdded(told(handle).value_or(frame));
}

bool FrameExtents::requestFrame(QWindow* window) {
    return X11::connection() && requestFromX11WindowManager(xcb_window_t(window->winId()));
}

std::optional<QMargins> FrameExtents::told(QWindow* window) {
    if (!X11::connection() || !window->handle())
        return std::nullopt;
    const std::optional<QMargins> answer = X11::frameExtents(xcb_window_t(window->winId()));
    return answer ? std::optional<QMargins>(DevicePixels::toLogical(*answer, window))
                  : std::nullopt;
}

void FrameExtents::place(QWidget* window, const QMargins& frame,
                         std::function<QPoint(const QMargins&)> frameTopLeft) {
    // The client area's place; the window system puts its frame around it.
    FrameCorrection::place(window, frame,
                           [frameTopLeft = std::move(frameTopLeft)](const QMargins& m) {
                               return frameTopLeft(m) + QPoint(m.left(), m.top());
                           });
}

void FrameExtents::centreIn(QWidget* window, const QRect& area, const QRect& screen) {
    place(window, waitForFrame(window), [window, area, screen](const QMargins& frame) {
        const QSize outer = window->size().grownBy(frame);
        return ScreenArea::keptInside(area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                              (area.height() - outer.height()) / 2),
                                      outer, screen);
    });
}

} // namespace ws
