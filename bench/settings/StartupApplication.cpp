#include "StartupApplication.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

long long wallClockNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

bool StartupApplication::notify(QObject* receiver, QEvent* event) {
    ++m_depth;
    const bool handled = QApplication::notify(receiver, event);
    --m_depth;
    // Paints nest inside the event that asked for them: look only once the
    // outermost event is done.
    if (m_depth == 0 && m_painted && m_painted()) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("painted %lld %ld\n", wallClockNanoseconds(), usage.ru_maxrss);
        std::fflush(stdout);
        std::_Exit(0);
    }
    return handled;
}

} // namespace bench
