// RunInterrupt: SIGINT (Ctrl-C) and SIGTERM while tevrin-run runs the program stop the run
// instead of the process, so that the outputs asked for are still written.
//
//     RunInterrupt interrupt(runControl);   // handlers installed, watcher started
//     runControl.RunOnThisThread(options);
//     interrupt.Finish();                   // default handlers back, watcher gone
//     if (interrupt.Interrupted()) ...
//
// The handler does only what a signal handler may: it puts the default handlers back (so
// a second signal ends the process at once, also while the outputs are written), sets a
// lock-free flag and writes one byte into a pipe. A watcher thread wakes on that byte and
// asks the run control to stop. It asks again every 10 ms until the run is over: a stop
// asked for just before the run begins would otherwise be lost, as starting a run clears
// the request.
//
// One instance at a time; the handlers are the process's.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "cpu/RunControl.h"

class RunInterrupt {
public:
    explicit RunInterrupt(RunControl& a_run) : m_run(a_run)
    {
        if (pipe2(m_fds, O_CLOEXEC) != 0) {
            m_fds[0] = m_fds[1] = -1;
            return; // no watcher: the signals keep their default action
        }
        // The handler must never block on a full pipe; one byte in it is enough.
        fcntl(m_fds[1], F_SETFL, fcntl(m_fds[1], F_GETFL) | O_NONBLOCK);
        s_bSignalled.store(false);
        s_nWriteFd.store(m_fds[1]);
        m_watcher = std::thread([this] { Watch(); });
        Install(&RunInterrupt::OnSignal);
    }

    ~RunInterrupt() { Finish(); }
    RunInterrupt(const RunInterrupt&) = delete;
    RunInterrupt& operator=(const RunInterrupt&) = delete;

    // The run is over: the default handlers come back and the watcher ends. Idempotent.
    void Finish()
    {
        if (!m_watcher.joinable()) return;
        Install(SIG_DFL);
        s_nWriteFd.store(-1);
        Send(m_fds[1], FINISHED);
        m_watcher.join();
        close(m_fds[0]);
        close(m_fds[1]);
        m_fds[0] = m_fds[1] = -1;
    }

    // Whether a signal came while the handlers were installed.
    bool Interrupted() const { return s_bSignalled.load(); }

private:
    static constexpr char SIGNALLED = 'S';
    static constexpr char FINISHED = 'F';
    static constexpr int REPEAT_MS = 10;

    static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "the signal handler may only touch lock-free atomics");

    static void Install(void (*a_handler)(int))
    {
        struct sigaction action = {};
        action.sa_handler = a_handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    static void Send(int a_fd, char a_byte)
    {
        [[maybe_unused]] const ssize_t written = write(a_fd, &a_byte, 1);
    }

    // Async-signal-safe throughout: sigaction, lock-free atomics, write.
    static void OnSignal(int)
    {
        const int savedErrno = errno;
        Install(SIG_DFL);
        s_bSignalled.store(true);
        const int fd = s_nWriteFd.load();
        if (fd >= 0) Send(fd, SIGNALLED);
        errno = savedErrno;
    }

    void Watch()
    {
        bool stopping = false;
        for (;;) {
            pollfd ready = {m_fds[0], POLLIN, 0};
            const int n = poll(&ready, 1, stopping ? REPEAT_MS : -1);
            if (n < 0 && errno != EINTR) return;
            if (n > 0) {
                char byte = 0;
                const ssize_t got = read(m_fds[0], &byte, 1);
                if (got < 0 && errno == EINTR) continue;
                if (got != 1 || byte == FINISHED) return;
                stopping = stopping || byte == SIGNALLED;
            }
            if (stopping) m_run.RequestStop();
        }
    }

    static inline std::atomic<int> s_nWriteFd{-1};
    static inline std::atomic<bool> s_bSignalled{false};

    RunControl& m_run;
    int m_fds[2] = {-1, -1};
    std::thread m_watcher;
};
