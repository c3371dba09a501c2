/*
 * Passes on to a sink the message-list entries added since the previous Flush, and prints entries
 * on standard error for the runner.
 */
#include "app/headless/LogForwarder.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "simio/SimIO.h"

LogForwarder::LogForwarder(const MessageList& a_list, Sink a_sink) : m_list(a_list), m_sink(std::move(a_sink)) {}

void LogForwarder::Flush()
{
    // A snapshot: entries added while it is passed on wait for the next Flush.
    const std::vector<MessageEntry> entries = m_list.Entries();
    // With 5 entries passed and the list now holding 2, the loop starts at 0 and passes both.
    if (entries.size() < m_nPassed) m_nPassed = 0; // emptied since the last flush
    for (size_t i = m_nPassed; i < entries.size(); ++i) m_sink(entries[i]);
    m_nPassed = entries.size();
}

void PrintLogEntry(const MessageEntry& a_entry)
{
    if (a_entry.level == SIMIO_LOG_INFO) std::fprintf(stderr, "info: %s\n", a_entry.text.c_str());
    else if (a_entry.level == SIMIO_LOG_ERROR) std::fprintf(stderr, "error: %s\n", a_entry.text.c_str());
    else std::fprintf(stderr, "level %d: %s\n", int(a_entry.level), a_entry.text.c_str());
    // Flushed so each line shows at once, even when standard error is buffered.
    std::fflush(stderr);
}
