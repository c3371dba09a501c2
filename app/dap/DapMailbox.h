// DapMailbox: how the protocol's reader thread and the run thread hand work to the GUI
// thread.
//
// Post queues a function under a lock and writes one byte into a pipe; a socket notifier on
// the GUI thread empties the pipe and runs what is queued, in order. Post never blocks on
// I/O: the pipe's write end does not block, and a full pipe already has a wake-up waiting.
// Plain locks and a pipe, rather than Qt's queued calls, so that every hand-over is one the
// thread sanitizer can see.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class DapMailbox {
public:
    // Made on the GUI thread, whose event loop runs the posted functions.
    DapMailbox();
    ~DapMailbox();
    DapMailbox(const DapMailbox&) = delete;
    DapMailbox& operator=(const DapMailbox&) = delete;

    bool IsOpen() const { return m_nPipe[1] >= 0; }
    // Any thread.
    void Post(std::function<void()> a_function);

private:
    void Deliver();

    int m_nPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_vQueue;
};
