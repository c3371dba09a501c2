// MessageList: the messages of a project load, {level, text}, that the project load
// report shows. The device plug-ins add to it through the host's log (HostLog), also from
// the run thread, so every operation takes the list's lock; nothing here is on the
// per-instruction path.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct MessageEntry {
    int32_t level = 0; // 0 information, 2 error
    std::string text;
    bool operator==(const MessageEntry&) const = default;
};

class MessageList {
public:
    void Add(int32_t a_level, std::string a_strText);
    void Clear();
    // A copy, so that the caller reads it without holding the lock.
    std::vector<MessageEntry> Entries() const;
    size_t Count() const;
    // True when an entry's level is other than 0 (information): the front end then
    // opens the project load report after a load.
    bool AnyProblem() const;

private:
    mutable std::mutex m_mutex;
    std::vector<MessageEntry> m_entries;
};
