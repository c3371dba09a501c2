/*
 * Carries functions from any thread to the GUI thread through a locked queue and a pipe. Post
 * queues the function and writes one byte. The notifier on the read end calls Deliver, which
 * empties the pipe and runs the queued functions.
 */
#include "app/dap/DapMailbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

DapMailbox::DapMailbox()
{
    if (pipe2(m_nPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // On failure both ends are -1, so IsOpen reports false and no notifier is made.
        m_nPipe[0] = m_nPipe[1] = -1;
        return;
    }
    m_pNotifier = std::make_unique<QSocketNotifier>(m_nPipe[0], QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] { Deliver(); });
}

DapMailbox::~DapMailbox()
{
    // The notifier goes first, so nothing still watches the read end when it is closed.
    m_pNotifier.reset();
    for (int fd : m_nPipe) {
        if (fd >= 0) close(fd);
    }
}

void DapMailbox::Post(std::function<void()> a_function)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vQueue.push_back(std::move(a_function));
    }
    const char wake = 1;
    // EAGAIN: the pipe is full of wake-ups already.
    while (write(m_nPipe[1], &wake, 1) < 0 && errno == EINTR) {}
}

void DapMailbox::Deliver()
{
    char bytes[256];
    // The read end does not block, so the loop stops once the pipe is empty; many wake-ups give
    // one pass.
    while (read(m_nPipe[0], bytes, sizeof bytes) > 0) {}
    std::deque<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The queue is swapped out under the lock, so the functions run unlocked, and one that
        // posts again lands in the next pass.
        due.swap(m_vQueue);
    }
    for (std::function<void()>& f : due) f();
}
