// LRecentFileList: the most recently used files of an application, most recent first,
// shown as numbered items ("&1. /path/to/file") in one pop-up of a window's menu bar and
// kept in the settings store (sub-key "RecentFile": "MAX", "CURRENT", "PATH00", ...).
//
// Entry i is the menu command RECENT_FILE_FIRST_COMMAND + i. The list sits in the
// pop-up just above an anchor command, behind a separator of its own that Attach puts
// in front of the anchor; with the pop-up flag the entries go into a pop-up of their own
// at that place instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LRegKey;

constexpr uint32_t RECENT_FILE_FIRST_COMMAND = 40000;
// The commands RECENT_FILE_FIRST_COMMAND to RECENT_FILE_FIRST_COMMAND + 9 belong to the
// list; it never shows more entries than that, whatever the settings say.
constexpr int32_t RECENT_FILE_COMMAND_COUNT = 10;

// One menu as the window that owns it offers it to the list; the menu bar is a menu whose
// items are pop-ups. Positions count every item, separators and pop-ups included.
class IRecentFileMenu {
public:
    virtual ~IRecentFileMenu() = default;
    // The pop-up at a_nIndex of this menu, or null. The menu keeps ownership.
    virtual IRecentFileMenu* SubMenu(int32_t a_nIndex) = 0;
    // The position of the item with command a_nCommand, or -1.
    virtual int32_t FindCommand(uint32_t a_nCommand) = 0;
    virtual void InsertItem(int32_t a_nPosition, uint32_t a_nCommand, const std::string& a_strText) = 0;
    virtual void InsertSeparator(int32_t a_nPosition) = 0;
    // Inserts an empty pop-up titled a_strTitle and returns it, or null when it cannot.
    virtual IRecentFileMenu* InsertPopup(int32_t a_nPosition, const std::string& a_strTitle) = 0;
    virtual void DeleteItem(int32_t a_nPosition) = 0;
};

class LRecentFileList {
public:
    // Remembers where the list lives and empties it; puts a separator in front of the
    // anchor command (and, with a_bPopup, a pop-up titled a_zPopupTitle above it). False
    // when sub-menu a_nSubMenu or the anchor command in it does not exist.
    bool Attach(IRecentFileMenu* a_pMenuBar, int32_t a_nSubMenu, uint32_t a_nAnchorCommand, int32_t a_nCapacity,
                bool a_bPopup, const char* a_zPopupTitle);
    // Reads the capacity and the entries from a_parent's sub-key "RecentFile" and shows
    // them. Throws LRegistryException; the list is then unchanged.
    void Load(const LRegKey& a_parent);
    // Writes the capacity, the count and every entry to a_parent's sub-key "RecentFile".
    // Throws LRegistryException.
    void Save(const LRegKey& a_parent) const;
    // Puts a_zPath at the top: an entry equal to it but for letter case moves up and
    // takes the new spelling; otherwise the oldest entry beyond the capacity goes.
    void AddRecentFile(const char* a_zPath);
    // The path of the entry for command a_nCommand; false when there is none.
    bool GetRecentFile(uint32_t a_nCommand, std::string& a_strPath) const;

    const std::vector<std::string>& Entries() const { return m_vsEntries; }
    int32_t Capacity() const { return m_nCapacity; }

private:
    static int32_t Limit(int64_t a_nCount);
    void ShowEntries();

    IRecentFileMenu* m_pMenu = nullptr; // where the items go: the sub-menu or the own pop-up
    int32_t m_nFirstPosition = 0;       // position of the first entry in m_pMenu
    int32_t m_nCapacity = 0;
    std::vector<std::string> m_vsEntries;
};
