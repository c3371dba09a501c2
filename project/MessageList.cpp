/*
 * Every member takes the same mutex, so the plug-ins' Add calls from the run thread do not
 * interleave with the front end's reads. Entries copies the list while the lock is held.
 */
#include "project/MessageList.h"

#include <algorithm>
#include <utility>

void MessageList::Add(int32_t a_level, std::string a_strText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(MessageEntry{a_level, std::move(a_strText)});
}

void MessageList::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

std::vector<MessageEntry> MessageList::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

size_t MessageList::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

bool MessageList::AnyProblem() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Any level other than 0 counts, not only 2.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const MessageEntry& a_entry) { return a_entry.level != 0; });
}
