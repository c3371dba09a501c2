// INotifier: the message boxes of the simulator, as an interface the core calls.
//
// The debugger answers it with modal message boxes, the headless runner writes the text
// to standard error, tests record the calls. The core only says what to show and which
// answers to offer; owner windows and threads are the implementation's business.
#pragma once

#include <string>

enum class NotifyIcon { Warning, Question, Information };
enum class NotifyButtons { Ok, YesNo };
enum class NotifyAnswer { Ok, Yes, No };

class INotifier {
public:
    // Shows a_strText under a_strCaption and returns the user's answer: Ok for an Ok box,
    // Yes or No for a Yes/No box (an implementation that cannot ask answers No).
    virtual NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption,
                              NotifyIcon a_icon, NotifyButtons a_buttons) = 0;
    virtual ~INotifier() = default;
};

// The usual error box: caption "Error", warning icon, OK.
inline void ShowError(INotifier& a_notifier, const std::string& a_strText)
{
    a_notifier.Show(a_strText, "Error", NotifyIcon::Warning, NotifyButtons::Ok);
}
