#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tk {

namespace {

// What the handler may touch: the pipe's writing end and whether a signal
// came before.
std::atomic<int> g_pipeWriter{-1};
volatile std::sig_atomic_t g_caught = 0;

void onSignal(int number) {
    if (g_caught != 0) {
        // The program was asked to end already and has not: end it now.
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    g_caught = number;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipeWriter.load(), &byte, 1);
    errno = saved;
}

// At the very end of a program that a signal asked to end, after every
// static object's end (the driver library's among them): the process ends
// by that signal, so that a shell sees it and stops a loop or script too.
void endBySignal() {
    const int number = g_caught;
    if (number == 0)
        return;
    ::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
}

} // namespace

QuitOnSignal::QuitOnSignal(QCoreApplication* application) : QObject(application) {
    // Registered before the first driver call makes the library's session,
    // so it runs after that session's end.
    static const bool registered = std::atexit(endBySignal) == 0;
    Q_UNUSED(registered);
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the default actions stay: the program still ends
    g_pipeWriter = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignal::takeSignal);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], nullptr, &m_previous[i]) != 0 ||
            m_previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (const int other : kSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        m_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

QuitOnSignal::~QuitOnSignal() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (m_installed[i])
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_pipeWriter = -1;
    for (const int fd : m_pipe)
        if (fd >= 0)
            ::close(fd);
}

int QuitOnSignal::exec() {
    if (m_caught == 0 && g_caught == 0) {
        const int status = QCoreApplication::exec();
        if (m_caught == 0)
            return status;
    }
    return 128 + (m_caught != 0 ? m_caught : int(g_caught));
}

void QuitOnSignal::takeSignal() {
    unsigned char byte = 0;
    if (::read(m_pipe[0], &byte, 1) != 1)
        return;
    m_caught = byte;
    m_notifier->setEnabled(false);
    // exit(), not quit(): quit() does nothing before the main loop runs, as
    // under the message box a program may show while it starts.
    QCoreApplication::exit(0);
}

} // namespace tk
