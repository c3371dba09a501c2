// LogForwarder: what the plug-ins log into the message list, handed on entry by entry to a
// sink (standard error for tevrin-run, output events for tevrin-dap) at each Flush.
//
// The list is filled from any thread through the host's log and emptied by every project
// load; Flush passes on the entries added since the last one. Call Restart just before a
// load empties the list, so that what comes after it starts at its beginning.
#pragma once

#include <cstddef>
#include <functional>

#include "project/MessageList.h"

class LogForwarder {
public:
    using Sink = std::function<void(const MessageEntry&)>;

    LogForwarder(const MessageList& a_list, Sink a_sink);

    void Flush();
    void Restart() { m_nPassed = 0; }

private:
    const MessageList& m_list;
    Sink m_sink;
    size_t m_nPassed = 0;
};

// The runner's sink: "info: text", "error: text" or "level N: text" on standard error.
void PrintLogEntry(const MessageEntry& a_entry);
