/*
 * Keeps a most-recent-first list of paths both in a menu and in the settings store. Attach must
 * come first, since it empties the list and fixes the menu and the first position. Load and Save
 * then move the list to and from the "RecentFile" key through LRegKey. Every change deletes the
 * items shown before, always at m_nFirstPosition because each deletion pulls the next item up, and
 * ShowEntries inserts the whole list again, so entry i stays command RECENT_FILE_FIRST_COMMAND +
 * i.
 */
#include "utility/LRecentFileList.h"

#include <algorithm>
#include <cstdio>

#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

// The format gives two-digit names: index 3 becomes "PATH03".
std::string PathValueName(int32_t a_nIndex)
{
    char name[32];
    std::snprintf(name, sizeof name, REG_VAL_RECENT_PATH_FORMAT, int(a_nIndex));
    return name;
}

// Letter case is ignored for ASCII only; other bytes, the parts of a multibyte
// character among them, must match exactly, so a character is never split.
bool SamePathIgnoringCase(const std::string& a_strLeft, const std::string& a_strRight)
{
    // The four-iterator form returns false for texts of different length before comparing any
    // byte.
    return std::equal(a_strLeft.begin(), a_strLeft.end(), a_strRight.begin(), a_strRight.end(), [](char a, char b) {
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        return a == b;
    });
}

} // namespace

int32_t LRecentFileList::Limit(int64_t a_nCount)
{
    // Taking the count as 64 bits lets a stored number such as 0xFFFFFFFF clamp to 10 instead of
    // turning negative first.
    return int32_t(std::clamp<int64_t>(a_nCount, 0, RECENT_FILE_COMMAND_COUNT));
}

bool LRecentFileList::Attach(IRecentFileMenu* a_pMenuBar, int32_t a_nSubMenu, uint32_t a_nAnchorCommand,
                             int32_t a_nCapacity, bool a_bPopup, const char* a_zPopupTitle)
{
    m_vsEntries.clear();
    m_pMenu = nullptr;
    m_nFirstPosition = 0;
    m_nCapacity = Limit(a_nCapacity);
    IRecentFileMenu* subMenu = a_pMenuBar == nullptr ? nullptr : a_pMenuBar->SubMenu(a_nSubMenu);
    if (subMenu == nullptr) return false;
    const int32_t anchor = subMenu->FindCommand(a_nAnchorCommand);
    if (anchor < 0) return false;
    // Without the pop-up the entries go in at the anchor's old place, ahead of this separator,
    // which gives entries, separator, anchor.
    subMenu->InsertSeparator(anchor);
    if (!a_bPopup) {
        m_pMenu = subMenu;
        m_nFirstPosition = anchor;
        return true;
    }
    // The own pop-up's entries start at its top.
    m_pMenu = subMenu->InsertPopup(anchor, a_zPopupTitle == nullptr ? "" : a_zPopupTitle);
    // A null pop-up leaves m_pMenu null, so later changes still update the list but show nothing.
    return m_pMenu != nullptr;
}

void LRecentFileList::Load(const LRegKey& a_parent)
{
    // Everything is read before anything changes: a fault half-way must not leave
    // entries that the menu does not show.
    LRegKey key;
    key.Open(a_parent, REG_KEY_RECENT_FILE);
    const int32_t capacity = Limit(key.GetDword(REG_VAL_RECENT_MAX));
    // The count is clamped on its own, not to the loaded capacity, so a loaded list can be longer
    // than its capacity.
    const int32_t count = Limit(key.GetDword(REG_VAL_RECENT_CURRENT));
    std::vector<std::string> entries;
    for (int32_t i = 0; i < count; ++i) entries.push_back(key.GetString(PathValueName(i).c_str()));

    if (m_pMenu != nullptr) {
        for (size_t i = 0; i < m_vsEntries.size(); ++i) m_pMenu->DeleteItem(m_nFirstPosition);
    }
    m_nCapacity = capacity;
    m_vsEntries = std::move(entries);
    ShowEntries();
}

void LRecentFileList::Save(const LRegKey& a_parent) const
{
    LRegKey key;
    key.Create(a_parent, REG_KEY_RECENT_FILE);
    key.SetDword(REG_VAL_RECENT_MAX, uint32_t(m_nCapacity));
    key.SetDword(REG_VAL_RECENT_CURRENT, uint32_t(m_vsEntries.size()));
    for (size_t i = 0; i < m_vsEntries.size(); ++i) {
        key.SetString(PathValueName(int32_t(i)).c_str(), m_vsEntries[i].c_str());
    }
}

void LRecentFileList::AddRecentFile(const char* a_zPath)
{
    const std::string path = a_zPath == nullptr ? "" : a_zPath;
    // The number of items on the menu now, taken before the list changes, so that exactly those
    // items are deleted below.
    const size_t shown = m_vsEntries.size();
    const auto same = std::find_if(m_vsEntries.begin(), m_vsEntries.end(),
                                   [&](const std::string& a_strEntry) { return SamePathIgnoringCase(a_strEntry, path); });
    if (same != m_vsEntries.end()) {
        m_vsEntries.erase(same);
        m_vsEntries.insert(m_vsEntries.begin(), path);
    } else {
        m_vsEntries.insert(m_vsEntries.begin(), path);
        // Only the one entry at the capacity goes, so a list loaded longer than its
        // capacity keeps its length.
        if (m_vsEntries.size() > size_t(m_nCapacity)) m_vsEntries.erase(m_vsEntries.begin() + m_nCapacity);
    }

    if (m_pMenu != nullptr) {
        for (size_t i = 0; i < shown; ++i) m_pMenu->DeleteItem(m_nFirstPosition);
    }
    ShowEntries();
}

bool LRecentFileList::GetRecentFile(uint32_t a_nCommand, std::string& a_strPath) const
{
    // Checked before subtracting, since a smaller command would wrap to a huge unsigned index;
    // command 40003 gives index 3.
    if (a_nCommand < RECENT_FILE_FIRST_COMMAND) return false;
    const uint32_t index = a_nCommand - RECENT_FILE_FIRST_COMMAND;
    if (index >= m_vsEntries.size()) return false;
    a_strPath = m_vsEntries[index];
    return true;
}

void LRecentFileList::ShowEntries()
{
    if (m_pMenu == nullptr) return;
    for (size_t i = 0; i < m_vsEntries.size(); ++i) {
        // Numbers start at 1: entry 0 reads "&1. " and the tenth entry "&10. ".
        const std::string text = "&" + std::to_string(i + 1) + ". " + m_vsEntries[i];
        m_pMenu->InsertItem(m_nFirstPosition + int32_t(i), RECENT_FILE_FIRST_COMMAND + uint32_t(i), text);
    }
}
