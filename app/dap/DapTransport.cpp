/*
 * Moves bytes between the editor's descriptors and the program on two threads. The reader polls
 * the input together with a wake pipe, cuts the stream into frames and posts each one, and at last
 * the end of the stream, to the mailbox. The writer drains a mutex-guarded queue that Send fills.
 * Stop lets the writer empty the queue, then wakes the reader through the pipe.
 */
#include "app/dap/DapTransport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

DapTransport::DapTransport(int a_nInput, int a_nOutput) : m_nInput(a_nInput), m_nOutput(a_nOutput) {}

bool DapTransport::Start(DapMailbox& a_mailbox, Handlers a_handlers)
{
    // Fails before any thread starts. The pipe's read end is what lets Stop end the reader's poll.
    if (!a_mailbox.IsOpen() || pipe(m_nWake) != 0) return false;
    m_pMailbox = &a_mailbox;
    m_handlers = std::move(a_handlers);
    m_threadWriter = std::thread([this] { WriteLoop(); });
    m_threadReader = std::thread([this] { ReadLoop(); });
    return true;
}

void DapTransport::Send(std::string a_strBytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once stopping, new bytes are dropped, so the writer's final drain cannot grow.
        if (m_bStopping) return;
        m_vQueue.push_back(std::move(a_strBytes));
    }
    m_cvQueue.notify_one();
}

void DapTransport::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_cvQueue.notify_one();
    // The writer is joined before the reader is woken, so queued messages are written out (or
    // dropped after a failed write) before the reader is woken.
    if (m_threadWriter.joinable()) m_threadWriter.join();
    if (m_nWake[1] >= 0) {
        const char wake = 0;
        while (write(m_nWake[1], &wake, 1) < 0 && errno == EINTR) {}
    }
    if (m_threadReader.joinable()) m_threadReader.join();
    // Resetting the pipe ends to -1 makes a second Stop, such as the destructor's, skip the write
    // and the closes.
    for (int& fd : m_nWake) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void DapTransport::ReadLoop()
{
    DapFrameReader reader;
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{m_nInput, POLLIN, 0}, {m_nWake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) return; // stopped: nothing more is handed over
        const ssize_t n = read(m_nInput, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read of 0 is the end of the stream. Any other error also ends the loop, and both cases
        // report closed.
        if (n <= 0) break;
        reader.Feed(buffer, size_t(n));
        while (std::optional<DapFrame> frame = reader.Next()) {
            m_pMailbox->Post([handler = m_handlers.message, f = std::move(*frame)] { handler(f); });
        }
    }
    m_pMailbox->Post([handler = m_handlers.closed] { handler(); });
}

void DapTransport::WriteLoop()
{
    bool broken = false;
    for (;;) {
        std::string bytes;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cvQueue.wait(lock, [this] { return m_bStopping || !m_vQueue.empty(); });
            if (m_vQueue.empty()) return; // stopping, and all is written
            bytes = std::move(m_vQueue.front());
            m_vQueue.pop_front();
        }
        size_t done = 0;
        // After a failed or zero-byte write, every later message is still dequeued but skipped, so
        // the queue keeps emptying and Stop can finish.
        while (!broken && done < bytes.size()) {
            const ssize_t n = write(m_nOutput, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) broken = true;
            else done += size_t(n);
        }
    }
}
