// A notifier for tests: records every box it is asked to show and answers from a queue
// (Ok for an Ok box, No for a Yes/No box once the queue is empty).
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "utility/INotifier.h"

struct NotifierCall {
    std::string text;
    std::string caption;
    NotifyIcon icon = NotifyIcon::Warning;
    NotifyButtons buttons = NotifyButtons::Ok;
    bool operator==(const NotifierCall&) const = default;
};

inline void PrintTo(const NotifierCall& a_call, std::ostream* a_out)
{
    static const char* const icons[] = {"warning", "question", "information"};
    *a_out << '{' << '"' << a_call.text << "\", \"" << a_call.caption << "\", "
           << icons[static_cast<int>(a_call.icon)] << ", "
           << (a_call.buttons == NotifyButtons::Ok ? "ok" : "yes/no") << '}';
}

// The error box every failure message of the core uses.
inline NotifierCall ErrorBox(const std::string& a_strText)
{
    return NotifierCall{a_strText, "Error", NotifyIcon::Warning, NotifyButtons::Ok};
}

class RecordingNotifier : public INotifier {
public:
    NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon a_icon,
                      NotifyButtons a_buttons) override
    {
        calls.push_back(NotifierCall{a_strText, a_strCaption, a_icon, a_buttons});
        if (a_buttons == NotifyButtons::Ok) return NotifyAnswer::Ok;
        if (answers.empty()) return NotifyAnswer::No;
        NotifyAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<NotifierCall> calls;
    std::deque<NotifyAnswer> answers; // for Yes/No boxes, in order
};
