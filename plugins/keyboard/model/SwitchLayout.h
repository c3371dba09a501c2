// SwitchLayout: the latching switches of the $[ZQKey]$ section as rows of radio buttons,
// 75 x 20 pixels each. Every group is one row; a group's first switch starts selected.
//
//   row n (group n) at y = 20 n, its buttons at x = 2, 77, 152, ...
//   window: (widest row's x + 79) x (last row's y + 24), or 0 x 0 without switches
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/keyboard/model/KeyCodes.h"

struct SwitchButton {
    std::string caption;
    int32_t x = 0;
    int32_t y = 0;
    int32_t group = 0;
    bool operator==(const SwitchButton&) const = default;
};

class SwitchLayout {
public:
    static constexpr int32_t BUTTON_WIDTH = 75;
    static constexpr int32_t BUTTON_HEIGHT = 20;

    enum class AddResult { NewGroup, SameGroup, TooManySwitches, TooManyGroups };

    void Reset();
    // The next switch; a_bNewGroup asks for a new row (the first switch always starts one).
    AddResult Add(const std::string& a_strCaption, bool a_bNewGroup);
    // Closes the layout after the last switch, so that the widest row counts.
    void Finish();

    int32_t SwitchCount() const { return int32_t(m_buttons.size()); }
    int32_t GroupCount() const { return m_groupCount; }
    const SwitchButton& Button(int32_t a_index) const { return m_buttons[size_t(a_index)]; }
    // The switches of a_index's group: [first, end).
    void GroupRange(int32_t a_index, int32_t& a_first, int32_t& a_end) const;
    int32_t Width() const { return m_buttons.empty() ? 0 : m_maxX + BUTTON_WIDTH + 4; }
    int32_t Height() const { return m_buttons.empty() ? 0 : m_y + BUTTON_HEIGHT + 4; }

private:
    std::vector<SwitchButton> m_buttons;
    std::array<int32_t, MAX_SWITCH_GROUPS> m_groupStart{};
    int32_t m_groupCount = 0;
    int32_t m_x = 2;
    int32_t m_y = -BUTTON_HEIGHT;
    int32_t m_maxX = 2;
};
