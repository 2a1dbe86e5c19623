#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace ws {

// A window hidden while the window manager had still to map it can be
// mapped by the manager afterwards (it serves the request it had queued,
// and some managers then take the withdrawal for one of their own unmaps):
// it stands on the screen while the toolkit takes it for hidden, and nothing
// would ever close it. The guard withdraws such a window again as soon as
// the X server says it was mapped. One per application, on X11 only.
class WithdrawGuard : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Installs the application's guard, when it has none yet.
    static void install();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit WithdrawGuard(QObject* application);
    ~WithdrawGuard() override;
};

} // namespace ws
