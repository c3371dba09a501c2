// The tables behind the menu bar, the toolbar, the prompts, the dialogs' filters and the
// command enabling, without a window.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CommandEnabling.h"
#include "frontend/mainframe/FileFilters.h"
#include "frontend/mainframe/MenuTable.h"

namespace {

// MenuItemText keeps everything before the tab, ampersand included. MenuItemKey parses what
// follows it, and an item with no tab gives an empty sequence. The table writes "Alt-F1" with a
// dash and "Ctrl+Break", which become Alt+F1 and Ctrl+Pause.
TEST(MenuTable, ItemTextsSplitAtTheTabIntoTextAndShortcut)
{
    struct Case {
        const char* item;
        const char* text;
        QKeySequence key;
    };
    const Case cases[] = {
        {"&LoadProjectFile", "&LoadProjectFile", QKeySequence()},
        {"PowerOn&Reset\tCtrl+F2", "PowerOn&Reset", QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {"&Find\tAlt-F1", "&Find", QKeySequence(Qt::ALT | Qt::Key_F1)},
        {"&Break\tCtrl+Break", "&Break", QKeySequence(Qt::CTRL | Qt::Key_Pause)},
        {"ResetCycleCount\tCtrl+R", "ResetCycleCount", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"&SingleStep\tF10", "&SingleStep", QKeySequence(Qt::Key_F10)},
        {"Step O&ut\tShift+F11", "Step O&ut", QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {"Step Bac&k\tShift+F10", "Step Bac&k", QKeySequence(Qt::SHIFT | Qt::Key_F10)},
        {"Re&verse Run\tShift+F5", "Re&verse Run", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuItemText(c.item), QString::fromUtf8(c.text)) << c.item;
        EXPECT_EQ(MenuItemKey(c.item), c.key) << c.item;
    }
}

TEST(MenuTable, PopupsAreBalancedAndOnlyProFileIsGrayed)
{
    // Each Popup raises the depth and each EndPopup lowers it. The depth must never drop below
    // zero and must end at zero, so every pop-up is closed after it is opened.
    int depth = 0;
    int grayed = 0;
    for (const MenuEntry& entry : MainMenuTable()) {
        if (entry.kind == MenuKind::Popup) {
            ++depth;
            if (entry.grayed) {
                ++grayed;
                EXPECT_STREQ(entry.text, "Pro&File");
            }
        }
        if (entry.kind == MenuKind::EndPopup) --depth;
        // Checking after every entry catches an EndPopup that comes before its Popup.
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(grayed, 1);
}

TEST(MenuTable, ToolbarOrder)
{
    const std::vector<int> expected = {32781, 32787, 32806, 0,     32870, 32772, 32785, 32871, 32773, 32774, 32778,
                                       32779, 0,     32808, 32809, 0,     32801, 32819, 32794, 32818, 32820};
    // Separators are 0 here, just as the window test records them.
    const auto table = ToolbarTable();
    EXPECT_EQ(std::vector<int>(table.begin(), table.end()), expected);
}

TEST(MenuTable, Prompts)
{
    struct Case {
        int command;
        const char* prompt;
    };
    // Prompts are looked up by command number and compared exactly as the table has them.
    const Case cases[] = {
        {32772, "\"Single step\" execution."},
        {32773, "Continuously execution."},
        {32774, "Stop."},
        {32775, "Power On Reset"},
        {32778, "Modify program counter."},
        {32779, "Set break point."},
        {32780, "Save ROM image."},
        {32781, "Load Project File"},
        {32785, "Step Over"},
        {32787, "Reload bin file"},
        {32791, "Run whitout debug"},
        {32794, "Display registers status."},
        {32796, "Clear \"Cycle counter\"."},
        {32798, "Print registers status."},
        {32799, "Report runtime error!"},
        {32800, "LCD configuration."},
        {32801, "LCD display on / off."},
        {32806, "Reset"},
        {32807, "Save registers status to a file."},
        {32808, "Find string"},
        {32809, "Find Next String"},
        {32811, "Report none setting registers status."},
        {32816, "Report the \"Times-of-written counter\" of that the register."},
        {32817, "Clear the \"Times-of-written counter\" to zero of that register."},
        {32818, "Watch Window"},
        {32819, "VIEW qv5820"},
        {ID_FILE_SAVESTATE, "Save the whole machine, devices included, to a state file."},
        {ID_FILE_LOADSTATE, "Restore the machine from a state file."},
        {ID_FILE_RESTARTFROMSTATE, "Return to the state file loaded last."},
        {ID_SIM_STEPBACK, "Go back one instruction."},
        {ID_SIM_REVERSERUN, "Go back to the last break point hit."},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandPrompt(c.command), QString::fromUtf8(c.prompt)) << c.command;
    // A command with no prompt, such as ID_APP_EXIT, gives an empty string.
    EXPECT_TRUE(CommandPrompt(ID_APP_EXIT).isEmpty());
}

TEST(FileFilters, PlatformListsBecomeQtFilters)
{
    EXPECT_EQ(QtFileFilter(PROJECT_FILTER), QStringLiteral("Project File(*.prj);;Ini File(*.ini);;All Files (*.*)"));
    EXPECT_EQ(QtFileFilter(IMAGE_FILTER), QStringLiteral("Binary File(*.bin);;All Files (*.*)"));
    EXPECT_EQ(QtFileFilter(REPORT_FILTER), QStringLiteral("Html File(*.htm)"));
    EXPECT_EQ(QtFileFilter(STATE_FILTER), QStringLiteral("State File(*.tvs);;All Files (*.*)"));
    // The platform form is a description and a pattern separated by '|' and ended by '||'. Qt
    // writes each pair as "description (pattern)" and joins pairs with ";;"; for example,
    // "Text|*.txt||" becomes "Text (*.txt)".
    EXPECT_EQ(QtFileFilter("Text|*.txt||"), QStringLiteral("Text (*.txt)"));
}

// The three states are built positionally. The first field is running, as the designated
// initializers below show, and the test names read the second as "images loaded".
TEST(CommandEnabling, RunningAndStopped)
{
    struct Case {
        int command;
        bool stoppedWithoutImages;
        bool stoppedWithImages;
        bool running;
    };
    // Restart from State, Step Back and Reverse Run are off in all three columns because nothing
    // here sets a loaded state or a history. Break is the only command that is on only while
    // running.
    const Case cases[] = {
        {ID_FILE_LOADPROJECTFILE, true, true, false},
        {ID_FILE_RELOADBINFILE, false, true, false},
        {ID_FILE_POWERONRESET, true, true, true},
        {ID_FILE_RESET, true, true, true},
        {ID_FILE_SAVEIMAGE, true, true, false},
        {ID_FILE_SAVESTATE, true, true, false},
        {ID_FILE_LOADSTATE, true, true, false},
        {ID_FILE_RESTARTFROMSTATE, false, false, false},
        {ID_FILE_MRU_FIRST, true, true, false},
        {ID_FILE_MRU_LAST, true, true, false},
        {ID_SIM_SINGLESTEP, true, true, false},
        {ID_SIM_STEPOVER, true, true, false},
        {ID_SIM_RUN, true, true, false},
        {ID_SIM_FREERUN, true, true, false},
        {ID_SIM_SETPC, true, true, false},
        {ID_SIM_BREAK, false, false, true},
        {ID_SIM_STEPBACK, false, false, false},
        {ID_SIM_REVERSERUN, false, false, false},
        {ID_SIM_BREAKPOINT, true, true, false},
        {ID_SIM_RESETCYCLECOUNT, true, true, false},
        {ID_LCD_VIEW, true, true, true},
        {ID_LCD_CONFIG, true, true, false},
        {ID_VIEW_REGISTER, true, true, true},
        {ID_VIEW_WATCH, true, true, true},
        {ID_VIEW_QV5820, true, true, true},
        {ID_VIEW_STACKCHECK, true, true, true},
        {ID_VIEW_TOOLBAR, true, true, true},
        {ID_VIEW_STATUS_BAR, true, true, true},
        {ID_SEARCH_FIND, true, true, true},
        {ID_SEARCH_FINDNEXT, true, true, true},
        {ID_REGISTERS_PRINT, true, true, false},
        {ID_REGISTERS_SAVE, true, true, false},
        {ID_REGISTERS_CHECK, true, true, true},
        {ID_REGISTERS_WRITECOUNT, true, true, true},
        {ID_REGISTERS_RESETWRITECOUNT, true, true, true},
        {ID_TOOL_PROJLOADREPORT, true, true, false},
        {ID_APP_TIME, true, true, false},
        {ID_APP_LAUNCHFERNLOW, true, true, false},
        {ID_APP_EXIT, true, true, true},
        {ID_APP_ABOUT, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCommandEnabled(c.command, {false, false}), c.stoppedWithoutImages) << c.command;
        EXPECT_EQ(IsCommandEnabled(c.command, {false, true}), c.stoppedWithImages) << c.command;
        EXPECT_EQ(IsCommandEnabled(c.command, {true, true}), c.running) << c.command;
    }
}

TEST(CommandEnabling, GoingBackNeedsAHistoryBehindAndNoRun)
{
    for (int command : {ID_SIM_STEPBACK, ID_SIM_REVERSERUN}) {
        // Designated initializers leave the other fields false, so canGoBack alone enables these
        // commands.
        EXPECT_TRUE(IsCommandEnabled(command, {.canGoBack = true})) << command;
        EXPECT_FALSE(IsCommandEnabled(command, {.running = true, .canGoBack = true})) << command;
        // An all-default state has no history, so both commands are off.
        EXPECT_FALSE(IsCommandEnabled(command, {})) << command;
    }
}

TEST(CommandEnabling, RestartFromStateNeedsALoadedStateAndNoRun)
{
    // The third positional field enables restart with or without images, and running turns it off.
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_RESTARTFROMSTATE, {false, false, true}));
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_RESTARTFROMSTATE, {false, true, true}));
    EXPECT_FALSE(IsCommandEnabled(ID_FILE_RESTARTFROMSTATE, {true, true, true}));
}

} // namespace
