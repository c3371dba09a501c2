/*
 * Turns SIGTERM, SIGINT and SIGHUP into a single call of a callback on the event loop's thread
 * through a self-pipe. The constructor makes a non-blocking pipe, publishes its write end in a
 * process-wide atomic for the handler and watches the read end with a QSocketNotifier. OnSignal
 * puts the defaults back and writes one byte, and OnReadable drains the pipe and calls the
 * callback only the first time. The destructor undoes this in order: defaults first, then the
 * write end withdrawn, then the descriptors closed.
 */
#include "app/debugger/ExitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int EXIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");
// -1 while no instance has a pipe; the handler then writes nothing.
std::atomic<int> g_nWriteFd{-1};

} // namespace

ExitSignals::ExitSignals(std::function<void()> a_onSignal) : m_onSignal(std::move(a_onSignal))
{
    if (pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Both -1 mark that nothing was set up, which the destructor checks before undoing
        // anything.
        m_fds[0] = m_fds[1] = -1;
        return; // the signals keep their default action
    }
    // Published before the handlers are installed, so a signal right after installation already
    // finds the pipe.
    g_nWriteFd.store(m_fds[1]);
    m_pNotifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    Install(&ExitSignals::OnSignal);
}

ExitSignals::~ExitSignals()
{
    if (m_fds[0] < 0) return;
    // Defaults go back and the descriptor is withdrawn before the close, so a late signal never
    // writes into a closed or reused descriptor.
    Install(SIG_DFL);
    g_nWriteFd.store(-1);
    delete m_pNotifier;
    close(m_fds[0]);
    close(m_fds[1]);
}

void ExitSignals::Install(void (*a_handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = a_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : EXIT_SIGNALS) sigaction(signal, &action, nullptr);
}

// Async-signal-safe throughout: sigaction, a lock-free atomic, write.
void ExitSignals::OnSignal(int)
{
    const int savedErrno = errno;
    Install(SIG_DFL);
    const int fd = g_nWriteFd.load();
    const char byte = 'S';
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void ExitSignals::OnReadable()
{
    char bytes[16];
    // Drains every waiting byte so the notifier does not fire again for the same signals; the
    // non-blocking read end makes read fail when empty instead of blocking.
    while (read(m_fds[0], bytes, sizeof bytes) > 0) {
    }
    // Several bytes or later wake-ups still give only one call of the callback.
    if (m_bSignalled) return;
    m_bSignalled = true;
    if (m_onSignal) m_onSignal();
}
