/*
 * Places switch buttons in rows, one row per group. The row index and group starts are recorded as
 * buttons are added, so GroupRange can later give each group's span.
 */
#include "plugins/keyboard/model/SwitchLayout.h"

#include <algorithm>

void SwitchLayout::Reset()
{
    m_buttons.clear();
    m_groupCount = 0;
    m_x = 2;
    m_y = -BUTTON_HEIGHT;
    m_maxX = 2;
}

SwitchLayout::AddResult SwitchLayout::Add(const std::string& a_strCaption, bool a_bNewGroup)
{
    // The switch limit is checked before the group limit, so a full layout reports TooManySwitches
    // even when a new group was asked for.
    if (SwitchCount() == MAX_SWITCHES) return AddResult::TooManySwitches;
    bool newGroup = m_buttons.empty() || a_bNewGroup;
    if (newGroup) {
        if (m_groupCount == MAX_SWITCH_GROUPS) return AddResult::TooManyGroups;
        m_groupStart[size_t(m_groupCount++)] = SwitchCount();
        // Records the width of the row just closed. The first Add moves y from -20 to 0 and sets x
        // to 2.
        m_maxX = std::max(m_maxX, m_x);
        m_x = 2;
        m_y += BUTTON_HEIGHT;
    } else {
        // For example, the second button of a row goes to x = 2 + 75 = 77.
        m_x += BUTTON_WIDTH;
    }
    m_buttons.push_back(SwitchButton{a_strCaption, m_x, m_y, m_groupCount - 1});
    return newGroup ? AddResult::NewGroup : AddResult::SameGroup;
}

void SwitchLayout::Finish()
{
    m_maxX = std::max(m_maxX, m_x);
}

void SwitchLayout::GroupRange(int32_t a_index, int32_t& a_first, int32_t& a_end) const
{
    int32_t group = m_buttons[size_t(a_index)].group;
    a_first = m_groupStart[size_t(group)];
    // The last group ends at the switch count, and every other group ends at the next group's
    // start.
    a_end = group + 1 < m_groupCount ? m_groupStart[size_t(group + 1)] : SwitchCount();
}
