// DapTransport: the adapter's byte stream to the editor (standard input and output, or one
// TCP connection) on two threads of its own, so that neither the GUI thread nor a run
// thread ever waits for the editor.
//
// The reader thread reads, cuts the stream into messages (DapFrameReader) and hands each
// message, and at last the end of the stream, to the GUI thread through its mailbox. The writer thread writes what Send queued, in order; Send never blocks on I/O.
// Stop writes out what is still queued and ends both threads. After a write fails (the
// editor went away) the rest is dropped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/dap/DapFrameReader.h"
#include "app/dap/DapMailbox.h"

class DapTransport {
public:
    struct Handlers {
        std::function<void(const DapFrame&)> message; // one message or header fault
        std::function<void()> closed;                 // the stream ended
    };

    // The descriptors stay the caller's: Stop does not close them.
    DapTransport(int a_nInput, int a_nOutput);
    ~DapTransport() { Stop(); }
    DapTransport(const DapTransport&) = delete;
    DapTransport& operator=(const DapTransport&) = delete;

    // The handlers run where a_mailbox delivers (the GUI thread).
    bool Start(DapMailbox& a_mailbox, Handlers a_handlers);
    // Queues one message's bytes; any thread.
    void Send(std::string a_strBytes);
    void Stop();

private:
    void ReadLoop();
    void WriteLoop();

    const int m_nInput;
    const int m_nOutput;
    int m_nWake[2] = {-1, -1}; // a pipe that ends the reader's wait
    DapMailbox* m_pMailbox = nullptr;
    Handlers m_handlers;

    std::mutex m_mutex;
    std::condition_variable m_cvQueue;
    std::deque<std::string> m_vQueue;
    bool m_bStopping = false;

    std::thread m_threadReader;
    std::thread m_threadWriter;
};
