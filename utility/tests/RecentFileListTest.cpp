/*
 * Tests LRecentFileList against a RecordingMenu, which keeps menu rows in a vector, and against
 * the temporary settings store of the TemporaryStore fixture. The fixture builds a File popup of
 * Open, separator and Exit, and Attach places the list's rows before the Exit anchor. The list
 * numbers its entries newest first as "&n. path", on commands counting up from 40000. The tests
 * cover ordering, case-insensitive duplicates, command lookup, saving and loading through LRegKey,
 * capacity limits, failed loads that must leave list and menu as they were, and the popup mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "utility/LException.h"
#include "utility/LRecentFileList.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"
#include "utility/tests/LRegKeyStoreFixture.h"

namespace {

// Command ids of the File menu's Open and Exit items; they appear verbatim in the Shown() texts.
constexpr uint32_t ID_FILE_OPEN = 57601;
constexpr uint32_t ID_APP_EXIT = 57665;

// A menu that only records its items, shown as one text per item: "---" a separator,
// "<title>" a pop-up, "<command> <text>" an item.
class RecordingMenu : public IRecentFileMenu {
public:
    // One menu row; a row with a popup owns that submenu, so submenus are destroyed with their
    // parent.
    struct Item {
        uint32_t command = 0;
        std::string text;
        std::unique_ptr<RecordingMenu> popup;
        bool separator = false;
    };

    // Out-of-range indexes and rows without a popup give null.
    IRecentFileMenu* SubMenu(int32_t a_nIndex) override
    {
        return a_nIndex >= 0 && size_t(a_nIndex) < m_items.size() ? m_items[a_nIndex].popup.get() : nullptr;
    }
    // Separators and popups are skipped, so only a plain item can serve as an anchor; the result
    // is -1 when no row carries the command.
    int32_t FindCommand(uint32_t a_nCommand) override
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i].separator && !m_items[i].popup && m_items[i].command == a_nCommand) return int32_t(i);
        }
        return -1;
    }
    void InsertItem(int32_t a_nPosition, uint32_t a_nCommand, const std::string& a_strText) override
    {
        Insert(a_nPosition, Item{a_nCommand, a_strText, nullptr, false});
    }
    void InsertSeparator(int32_t a_nPosition) override { Insert(a_nPosition, Item{0, "", nullptr, true}); }
    // The returned pointer stays valid when later inserts reallocate m_items, because the object a
    // unique_ptr owns does not move.
    IRecentFileMenu* InsertPopup(int32_t a_nPosition, const std::string& a_strTitle) override
    {
        Insert(a_nPosition, Item{0, a_strTitle, std::make_unique<RecordingMenu>(), false});
        return m_items[a_nPosition].popup.get();
    }
    void DeleteItem(int32_t a_nPosition) override
    {
        // The size_t cast turns a negative position into a huge one, so it fails here too;
        // ASSERT_* returns from this void function, turning a bad delete into a test failure.
        ASSERT_LT(size_t(a_nPosition), m_items.size());
        m_items.erase(m_items.begin() + a_nPosition);
    }

    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const Item& item : m_items) {
            if (item.separator) {
                shown.push_back("---");
            } else if (item.popup) {
                shown.push_back("<" + item.text + ">");
            } else {
                shown.push_back(std::to_string(item.command) + " " + item.text);
            }
        }
        return shown;
    }

private:
    // The position may equal the size, which appends; anything larger, or negative, fails the
    // test.
    void Insert(int32_t a_nPosition, Item a_item)
    {
        ASSERT_LE(size_t(a_nPosition), m_items.size());
        m_items.insert(m_items.begin() + a_nPosition, std::move(a_item));
    }

    std::vector<Item> m_items;
};

using Shown = std::vector<std::string>;

class RecentFileListTest : public TemporaryStore {
protected:
    // The base SetUp runs first so the temporary store exists before any test touches LRegKey. The
    // File popup then gets Open, a separator and Exit at positions 0 to 2.
    void SetUp() override
    {
        TemporaryStore::SetUp();
        // The cast holds because InsertPopup always creates a RecordingMenu.
        RecordingMenu* file = static_cast<RecordingMenu*>(m_bar.InsertPopup(0, "&File"));
        file->InsertItem(0, ID_FILE_OPEN, "&Open");
        file->InsertSeparator(1);
        file->InsertItem(2, ID_APP_EXIT, "E&xit");
        m_pFile = file;
    }

    bool AttachAsTheSimulatorDoes(bool a_bPopup = false)
    {
        // Popup 0 is File, Exit is the anchor the entries go before, 4 is the capacity, and the
        // title appears only in popup mode.
        return m_list.Attach(&m_bar, 0, ID_APP_EXIT, 4, a_bPopup, "Recent Projects");
    }

    void AddAll(std::initializer_list<const char*> a_paths)
    {
        for (const char* path : a_paths) m_list.AddRecentFile(path);
    }

    LRegKey ProgramKey()
    {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        return key;
    }

    // Writes a list as a saved one would look: the capacity, the count, and a_nPaths paths
    // "/p/<i>.prj" under names made from the format, which the tests read back as PATH00, PATH01
    // and so on. A count above a_nPaths leaves names that the loader will not find.
    void StoreList(uint32_t a_nMax, uint32_t a_nCurrent, int a_nPaths)
    {
        LRegKey recent;
        recent.Create(ProgramKey(), REG_KEY_RECENT_FILE);
        recent.SetDword(REG_VAL_RECENT_MAX, a_nMax);
        recent.SetDword(REG_VAL_RECENT_CURRENT, a_nCurrent);
        for (int i = 0; i < a_nPaths; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, REG_VAL_RECENT_PATH_FORMAT, i);
            recent.SetString(name, ("/p/" + std::to_string(i) + ".prj").c_str());
        }
    }

    RecordingMenu m_bar;
    // Points into the first row of m_bar and is valid as long as m_bar is.
    RecordingMenu* m_pFile = nullptr;
    LRecentFileList m_list;
};

TEST_F(RecentFileListTest, AttachPutsASeparatorBeforeTheAnchor)
{
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    // Attach adds a separator before the anchor even with no entries, so it stands next to the
    // existing one.
    EXPECT_EQ(m_pFile->Shown(), (Shown{"57601 &Open", "---", "---", "57665 E&xit"}))
        << "with no entries the two separators stand together";
    EXPECT_TRUE(m_list.Entries().empty());

    LRecentFileList other;
    // An anchor command absent from the popup, a popup index with no popup, and a null menu each
    // make Attach fail.
    EXPECT_FALSE(other.Attach(&m_bar, 0, 12345, 4, false, ""));
    EXPECT_FALSE(other.Attach(&m_bar, 3, ID_APP_EXIT, 4, false, ""));
    EXPECT_FALSE(other.Attach(nullptr, 0, ID_APP_EXIT, 4, false, ""));
}

TEST_F(RecentFileListTest, TheNewestFourAreShownNumberedFromOne)
{
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    // Five files go into a capacity of four: E is newest and gets 40000, and A falls off.
    AddAll({"A", "B", "C", "D", "E"});
    EXPECT_EQ(m_pFile->Shown(), (Shown{"57601 &Open", "---", "40000 &1. E", "40001 &2. D", "40002 &3. C",
                                       "40003 &4. B", "---", "57665 E&xit"}));

    // B is already listed, so it moves to the front: E,D,C,B becomes B,E,D,C. The count stays
    // four, giving eight rows: two before, four entries, the separator and Exit.
    m_list.AddRecentFile("B");
    EXPECT_EQ(m_list.Entries(), (std::vector<std::string>{"B", "E", "D", "C"})) << "nothing is dropped";
    EXPECT_EQ(m_pFile->Shown()[2], "40000 &1. B");
    EXPECT_EQ(m_pFile->Shown().size(), 8u);
}

TEST_F(RecentFileListTest, APathDifferingOnlyInCaseReplacesItsEntry)
{
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    // Comparison ignores ASCII letter case: the upper-case path replaces the first one and moves
    // to the front, while b.prj stays.
    AddAll({"/home/Demo/a.prj", "/home/demo/b.prj", "/HOME/DEMO/A.PRJ"});
    EXPECT_EQ(m_list.Entries(), (std::vector<std::string>{"/HOME/DEMO/A.PRJ", "/home/demo/b.prj"}));
    EXPECT_EQ(m_pFile->Shown(),
              (Shown{"57601 &Open", "---", "40000 &1. /HOME/DEMO/A.PRJ", "40001 &2. /home/demo/b.prj", "---",
                     "57665 E&xit"}));
    // These two paths differ in bytes outside ASCII and count as separate entries, filling the
    // list to its capacity of four.
    m_list.AddRecentFile("/home/demo/\xC3\x84.prj");
    m_list.AddRecentFile("/home/demo/\xC3\xA4.prj"); // another letter, not another case of it
    EXPECT_EQ(m_list.Entries().size(), 4u);
}

TEST_F(RecentFileListTest, CommandsFindTheirEntries)
{
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    AddAll({"first", "second"});
    std::string path = "untouched";
    // Command 40000 is the newest entry and 40001 the next.
    EXPECT_TRUE(m_list.GetRecentFile(40000, path));
    EXPECT_EQ(path, "second");
    EXPECT_TRUE(m_list.GetRecentFile(40001, path));
    EXPECT_EQ(path, "first");
    path = "untouched";
    // 40002 has no entry when there are only two files, 39999 and 0 lie below the block, and 40009
    // is inside it but unused. Each returns false and leaves path as it was.
    for (uint32_t command : {40002u, 39999u, 0u, 40009u}) EXPECT_FALSE(m_list.GetRecentFile(command, path)) << command;
    EXPECT_EQ(path, "untouched");
}

TEST_F(RecentFileListTest, SavedListsLoadBackIntoTheMenu)
{
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    AddAll({"/p/a.prj", "/p/b.prj"});
    // Save writes to the same key that Load reads.
    m_list.Save(ProgramKey());

    RecordingMenu bar;
    RecordingMenu* file = static_cast<RecordingMenu*>(bar.InsertPopup(0, "&File"));
    file->InsertItem(0, ID_APP_EXIT, "E&xit");
    LRecentFileList loaded;
    // With nothing before Exit in this menu, only the separator the list adds appears, after the
    // entries.
    ASSERT_TRUE(loaded.Attach(&bar, 0, ID_APP_EXIT, 4, false, ""));
    loaded.Load(ProgramKey());
    // The capacity comes from the saved value, 4 here.
    EXPECT_EQ(loaded.Capacity(), 4);
    EXPECT_EQ(file->Shown(), (Shown{"40000 &1. /p/b.prj", "40001 &2. /p/a.prj", "---", "57665 E&xit"}));
}

TEST_F(RecentFileListTest, SaveLeavesHigherNumberedPathsAlone)
{
    // The stored count is 3, with PATH00 to PATH02. Attach without Load gives an empty list.
    StoreList(4, 3, 3);
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    m_list.AddRecentFile("/p/new.prj");
    m_list.Save(ProgramKey());
    LRegKey recent;
    recent.Open(ProgramKey(), REG_KEY_RECENT_FILE);
    // Save writes the new count 1 and PATH00 only; PATH01 and PATH02 keep their stored values.
    EXPECT_EQ(recent.GetDword(REG_VAL_RECENT_CURRENT), 1u);
    EXPECT_EQ(recent.GetString("PATH00"), "/p/new.prj");
    EXPECT_EQ(recent.GetString("PATH01"), "/p/1.prj");
    EXPECT_EQ(recent.GetString("PATH02"), "/p/2.prj");
}

TEST_F(RecentFileListTest, ALoadedListLongerThanItsCapacityKeepsItsLength)
{
    // A stored count of 6 against a capacity of 4.
    StoreList(4, 6, 6);
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    m_list.Load(ProgramKey());
    // Load keeps all six, and the menu grows to four fixed rows plus six entries.
    ASSERT_EQ(m_list.Entries().size(), 6u);
    EXPECT_EQ(m_pFile->Shown().size(), 4u + 6u);

    // Adding x gives x,0,1,2,3,4,5. The entry at the capacity index 4, here /p/3.prj, is removed,
    // so the length stays six. For y the same step removes /p/2.prj.
    m_list.AddRecentFile("/p/x.prj");
    EXPECT_EQ(m_list.Entries(), (std::vector<std::string>{"/p/x.prj", "/p/0.prj", "/p/1.prj", "/p/2.prj",
                                                          "/p/4.prj", "/p/5.prj"}))
        << "only the entry at index 4 goes";
    m_list.AddRecentFile("/p/y.prj");
    EXPECT_EQ(m_list.Entries().size(), 6u);
    EXPECT_EQ(m_pFile->Shown(), (Shown{"57601 &Open", "---", "40000 &1. /p/y.prj", "40001 &2. /p/x.prj",
                                       "40002 &3. /p/0.prj", "40003 &4. /p/1.prj", "40004 &5. /p/4.prj",
                                       "40005 &6. /p/5.prj", "---", "57665 E&xit"}));
}

TEST_F(RecentFileListTest, NoMoreEntriesThanCommandsAreEverShown)
{
    // A capacity of 50 and twelve stored paths.
    StoreList(50, 12, 12);
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    m_list.Load(ProgramKey());
    // Both are clamped to 10, matching the commands 40000 to 40009.
    EXPECT_EQ(m_list.Entries().size(), 10u);
    EXPECT_EQ(m_list.Capacity(), 10);
    m_list.AddRecentFile("/p/x.prj");
    EXPECT_EQ(m_list.Entries().size(), 10u);
    // After adding x the list is x,0..8. Row 11 is entry 9, because two rows precede the entries:
    // /p/8.prj on the last command, 40009.
    EXPECT_EQ(m_pFile->Shown()[11], "40009 &10. /p/8.prj");
}

TEST_F(RecentFileListTest, AFailedLoadLeavesListAndMenuUnchanged)
{
    ASSERT_TRUE(AttachAsTheSimulatorDoes());
    const Shown attached = m_pFile->Shown();
    // The lambda turns the outcome into text, so a mismatch reports what happened. No RecentFile
    // key exists yet, and the expected error code is 2.
    EXPECT_EQ(std::string("no RecentFile key"), [&]() -> std::string {
        try {
            m_list.Load(ProgramKey());
        } catch (const LRegistryException& e) {
            return e.code == 2 ? "no RecentFile key" : std::to_string(e.code);
        }
        return "loaded";
    }());

    StoreList(4, 3, 2); // PATH02 is missing
    try {
        // The load must fail naming the missing value and leave the list and menu as they were.
        m_list.Load(ProgramKey());
        ADD_FAILURE() << "loaded a list with a missing entry";
    } catch (const LRegistryException& e) {
        EXPECT_EQ(e.code, 2);
        EXPECT_STREQ(e.message, "PATH02");
    }
    EXPECT_TRUE(m_list.Entries().empty());
    EXPECT_EQ(m_pFile->Shown(), attached);
    // The next add must remove only rows the list inserted, keeping both separators.
    m_list.AddRecentFile("/p/a.prj"); // deletes no item that is not the list's
    EXPECT_EQ(m_pFile->Shown(), (Shown{"57601 &Open", "---", "40000 &1. /p/a.prj", "---", "57665 E&xit"}));

    LRegKey recent;
    recent.Open(ProgramKey(), REG_KEY_RECENT_FILE);
    // Overwrites the capacity with a string, so reading it as a DWORD fails.
    recent.SetString(REG_VAL_RECENT_MAX, "4");
    try {
        m_list.Load(ProgramKey());
        ADD_FAILURE() << "loaded a capacity stored as a string";
    } catch (const LRegistryException& e) {
        EXPECT_EQ(e.code, LE_REG_NOT_DWORD);
    }
    // The failed load keeps the entry added before it.
    EXPECT_EQ(m_list.Entries(), (std::vector<std::string>{"/p/a.prj"}));
}

TEST_F(RecentFileListTest, WithThePopupFlagTheEntriesGoIntoTheirOwnPopup)
{
    // In popup mode the titled popup sits between the two separators.
    ASSERT_TRUE(AttachAsTheSimulatorDoes(true));
    EXPECT_EQ(m_pFile->Shown(), (Shown{"57601 &Open", "---", "<Recent Projects>", "---", "57665 E&xit"}));
    AddAll({"A", "B"});
    // Re-adding A moves it to the top inside the popup, while the outer menu keeps five rows.
    AddAll({"A"});
    const RecordingMenu* popup = static_cast<RecordingMenu*>(m_pFile->SubMenu(2));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Shown(), (Shown{"40000 &1. A", "40001 &2. B"}));
    EXPECT_EQ(m_pFile->Shown().size(), 5u);
}

} // namespace
