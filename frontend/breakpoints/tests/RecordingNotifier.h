// Message boxes recorded instead of shown.
#pragma once

#include <string>
#include <vector>

#include "utility/INotifier.h"

// One box, as it was asked for.
struct RecordedBox {
    std::string text;
    std::string caption;
    NotifyIcon icon;
    NotifyButtons buttons;
};

class RecordingNotifier final : public INotifier {
public:
    // Records every box instead of showing it. A Yes/No question is answered No, and any other
    // button set gets Ok.
    NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon a_icon,
                      NotifyButtons a_buttons) override
    {
        boxes.push_back({a_strText, a_strCaption, a_icon, a_buttons});
        return a_buttons == NotifyButtons::YesNo ? NotifyAnswer::No : NotifyAnswer::Ok;
    }
    // Every box shown, oldest first.
    std::vector<RecordedBox> boxes;
};
