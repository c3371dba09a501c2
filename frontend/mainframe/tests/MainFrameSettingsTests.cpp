// The main window's settings: a first start's layout, what a close saves and the next
// start restores, the first-fault rule, and the recent projects in the "&File" menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "frontend/reports/HtmlIORegWnd.h"
#include "frontend/views/CRegView.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/watch/CWatchView.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

// A project in its own folder a_strFolder under a_dir, with nothing to load: its load
// succeeds and logs no problem.
std::string WriteProject(const QTemporaryDir& a_dir, const std::string& a_strFolder)
{
    // "one" becomes <temporary folder>/one/p.prj; the file holds only a comment line.
    const std::string folder = a_dir.path().toStdString() + "/" + a_strFolder;
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/p.prj";
    std::ofstream(path) << "; an empty project\n";
    return path;
}

std::string FolderOf(const std::string& a_strPath)
{
    // Keeps the path up to and including its last '/'; with no '/', npos + 1 wraps to 0 and the
    // result is empty.
    return a_strPath.substr(0, a_strPath.find_last_of('/') + 1);
}

QMenu* FileMenu(CMainFrame& a_frame)
{
    // The first menu of the bar is the "&File" menu.
    return a_frame.menuBar()->actions().at(0)->menu();
}

// The "&File" menu's items from the first separator on: "-" for a separator, otherwise
// the item's text.
std::vector<std::string> FileMenuTail(CMainFrame& a_frame)
{
    std::vector<std::string> tail;
    bool started = false;
    for (QAction* action : FileMenu(a_frame)->actions()) {
        // Once the first separator is seen, every later item is kept, including later separators.
        started = started || action->isSeparator();
        if (started) tail.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return tail;
}

QSize FirstStartSize()
{
    // The first start uses 1100 × 860, shrunk to the primary screen's free area when that is
    // smaller.
    QSize size(1100, 860);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    return size;
}

TEST(MainFrameSettings, FirstStartHasTheDefaultLayoutAndNoRecentProjects)
{
    // A fresh app with no saved settings gets the default splitter sizes, size, register mode and
    // an empty recent list whose capacity is 4.
    DebuggerTestApp debugger;
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    CMainFrame& frame = debugger.Frame();
    EXPECT_EQ(frame.RowSplitter()->sizes().value(0), 500);
    EXPECT_EQ(frame.TopRowSplitter()->sizes().value(0), 700);
    EXPECT_EQ(frame.size(), FirstStartSize());
    EXPECT_TRUE(frame.RecentProjects().Entries().empty());
    EXPECT_EQ(frame.RecentProjects().Capacity(), 4);
    // With no recent entries, the tail is just the two separators that would frame them, followed
    // by Exit.
    EXPECT_EQ(FileMenuTail(frame), (std::vector<std::string>{"-", "-", "E&xit"}));
    EXPECT_EQ(frame.RegView()->Mode(), 1);
    EXPECT_TRUE(frame.LastFolder().empty());
}

TEST(MainFrameSettings, WhatTheClosedWindowSavedTheNextStartRestores)
{
    QTemporaryDir projects;
    const std::string first = WriteProject(projects, "one");
    const std::string second = WriteProject(projects, "two");
    const QRect place(40, 30, 1000, 780);
    const QRect reportPlace(150, 160, 300, 250);
    const QRect watchPlace(210, 220, 260, 240);
    const QRect stackPlace(320, 90, 280, 330);
    StackColorTable colors = DefaultStackColors();
    colors[0] = {0x00112233, 0x00445566};
    colors[5] = {0x00010203, 0x00A0B0C0};
    QList<int> rows;
    QList<int> columns;
    {
        DebuggerTestApp debugger;
        ASSERT_NE(debugger.App().MainFrame(), nullptr);
        CMainFrame& frame = debugger.Frame();
        // Loading the two projects in order puts the second at the top of the recent list and
        // makes its folder the last one used.
        ASSERT_TRUE(frame.LoadProject(first));
        ASSERT_TRUE(frame.LoadProject(second));
        frame.setGeometry(place);
        QApplication::processEvents();
        // The three row sizes are summed and the new ones keep that total (320 + 150 + (height −
        // 470)), so the splitter does not rescale them; the third row takes whatever is left, so
        // only the first two are checked.
        const int height = frame.RowSplitter()->sizes().value(0) + frame.RowSplitter()->sizes().value(1) +
                           frame.RowSplitter()->sizes().value(2);
        frame.RowSplitter()->setSizes({320, 150, height - 470});
        // The columns are treated the same way: 410 plus the rest of the width.
        const int width = frame.TopRowSplitter()->sizes().value(0) + frame.TopRowSplitter()->sizes().value(1);
        frame.TopRowSplitter()->setSizes({410, width - 410});
        rows = frame.RowSplitter()->sizes();
        columns = frame.TopRowSplitter()->sizes();
        frame.RegView()->SetMode(0);
        frame.StackCheckWnd()->SetColors(colors);
        frame.IORegWnd()->setGeometry(reportPlace);
        frame.WatchView()->setGeometry(watchPlace);
        frame.StackCheckWnd()->setGeometry(stackPlace);
        // Closing the window is what saves the settings; the block ends the first app before the
        // second starts.
        EXPECT_TRUE(frame.close());
    }
    // The second app must start with the settings the first close saved, which the checks below
    // depend on.
    DebuggerTestApp debugger(false);
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    CMainFrame& frame = debugger.Frame();
    EXPECT_EQ(frame.normalGeometry(), place);
    EXPECT_EQ(frame.RowSplitter()->sizes().value(0), rows.value(0));
    EXPECT_EQ(frame.RowSplitter()->sizes().value(1), rows.value(1));
    EXPECT_EQ(frame.TopRowSplitter()->sizes().value(0), columns.value(0));
    EXPECT_EQ(frame.RegView()->Mode(), 0);
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(frame.StackCheckWnd()->Colors()[i].text, colors[i].text) << i;
        EXPECT_EQ(frame.StackCheckWnd()->Colors()[i].background, colors[i].background) << i;
    }
    EXPECT_EQ(frame.IORegWnd()->geometry(), reportPlace);
    EXPECT_EQ(frame.WatchView()->geometry(), watchPlace);
    EXPECT_EQ(frame.StackCheckWnd()->geometry(), stackPlace);
    // The tool windows get back their places, but not their visibility.
    EXPECT_FALSE(frame.IORegWnd()->isVisible());
    EXPECT_FALSE(frame.WatchView()->isVisible());
    EXPECT_EQ(frame.RecentProjects().Entries(), (std::vector<std::string>{second, first}));
    // The recent entries are numbered in the menu, newest first, between the two separators.
    EXPECT_EQ(FileMenuTail(frame), (std::vector<std::string>{"-", "&1. " + second, "&2. " + first, "-", "E&xit"}));
    EXPECT_EQ(frame.LastFolder(), FolderOf(second));
}

TEST(MainFrameSettings, ToolWindowsNeverShownAreRememberedCentredOverTheMainWindow)
{
    const QRect place(40, 30, 1000, 780);
    {
        DebuggerTestApp debugger;
        ASSERT_NE(debugger.App().MainFrame(), nullptr);
        debugger.Frame().setGeometry(place);
        EXPECT_TRUE(debugger.Frame().close());
    }
    DebuggerTestApp debugger(false);
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    const QRect stack = debugger.Frame().StackCheckWnd()->geometry();
    // A tool window never shown is saved centred over the main window, and comes back there.
    EXPECT_EQ(stack.center(), place.center());
    EXPECT_GT(stack.width(), 0);
    // The report window has its own first place.
    EXPECT_EQ(debugger.Frame().IORegWnd()->geometry(),
              QRect(100, 100, CHtmlIORegWnd::FIRST_WIDTH, CHtmlIORegWnd::FIRST_HEIGHT));
}

TEST(MainFrameSettings, AFaultInTheStoreEndsTheLoadingWithTheRestAtItsDefaults)
{
    WipeSettings();
    EnsureApplication();
    {
        // The recent list comes first: "MAX" as a string stops everything after it.
        LRegKey recent;
        recent.Create(LRegKey::CurrentUser(), (std::string(REG_KEY_TEVRIN) + "\\" + REG_KEY_RECENT_FILE).c_str());
        recent.SetString(REG_VAL_RECENT_MAX, "4");
        recent.SetDword(REG_VAL_RECENT_CURRENT, 1);
        recent.SetString("PATH00", "/tmp/p.prj");
        LRegKey main;
        main.Create(LRegKey::CurrentUser(), (std::string(REG_KEY_TEVRIN) + "\\" + REG_KEY_MAIN_WINDOW).c_str());
        const std::pair<const char*, uint32_t> values[] = {
            {REG_VAL_MAIN_LEFT, 10},      {REG_VAL_MAIN_TOP, 10},        {REG_VAL_MAIN_RIGHT, 610},
            {REG_VAL_MAIN_BOTTOM, 510},   {REG_VAL_TOP_ROW_HEIGHT, 100}, {REG_VAL_SECOND_ROW_HEIGHT, 100},
            {REG_VAL_LISTING_WIDTH, 100},
        };
        for (const auto& [name, value] : values) main.SetDword(name, value);
    }
    DebuggerTestApp debugger(false);
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    CMainFrame& frame = debugger.Frame();
    // No entry, place or splitter size is used; everything stays at its first-start value, and no
    // message box reports the fault.
    EXPECT_TRUE(frame.RecentProjects().Entries().empty());
    EXPECT_EQ(frame.size(), FirstStartSize());
    EXPECT_EQ(frame.RowSplitter()->sizes().value(0), 500);
    EXPECT_EQ(frame.TopRowSplitter()->sizes().value(0), 700);
    EXPECT_TRUE(debugger.Boxes().empty());
}

TEST(MainFrameSettings, RecentProjectsInTheFileMenuNewestFirst)
{
    QTemporaryDir projects;
    std::vector<std::string> paths;
    // "PROJB" is "projB" with a different case, used below to check that matching ignores case.
    for (const char* name : {"projA", "projB", "projC", "projD", "projE", "PROJB"})
        paths.push_back(WriteProject(projects, name));
    const std::string &a = paths[0], &b = paths[1], &c = paths[2], &d = paths[3], &e = paths[4], &upperB = paths[5];

    DebuggerTestApp debugger;
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    CMainFrame& frame = debugger.Frame();
    for (const std::string& path : {a, b, c, d, e}) ASSERT_TRUE(frame.LoadProject(path));
    // The capacity is 4, so after five loads the oldest, projA, has fallen off and the newest is
    // first.
    EXPECT_EQ(frame.RecentProjects().Entries(), (std::vector<std::string>{e, d, c, b}));
    EXPECT_EQ(FileMenuTail(frame),
              (std::vector<std::string>{"-", "&1. " + e, "&2. " + d, "&3. " + c, "&4. " + b, "-", "E&xit"}));

    // Loaded again: it moves to the top; spelled otherwise, it takes the new spelling.
    ASSERT_TRUE(frame.LoadProject(b));
    EXPECT_EQ(frame.RecentProjects().Entries(), (std::vector<std::string>{b, e, d, c}));
    // The entry for projB is replaced by the PROJB spelling instead of being added beside it, so
    // paths match regardless of case.
    ASSERT_TRUE(frame.LoadProject(upperB));
    EXPECT_EQ(frame.RecentProjects().Entries(), (std::vector<std::string>{upperB, e, d, c}));

    // Choosing the third entry in the menu loads that project.
    QAction* third = nullptr;
    for (QAction* action : FileMenu(frame)->actions()) {
        // Recent items carry consecutive ids from ID_FILE_MRU_FIRST, so the third is
        // ID_FILE_MRU_FIRST + 2; in {PROJB, projE, projD, projC} that is projD.
        if (action->data().toInt() == ID_FILE_MRU_FIRST + 2) third = action;
    }
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text().toStdString(), "&3. " + d);
    frame.UpdateCommandUI();
    EXPECT_TRUE(third->isEnabled());
    // Choosing it loads projD, which moves to the top and whose folder becomes the last one used.
    third->trigger();
    EXPECT_EQ(frame.LastFolder(), FolderOf(d));
    EXPECT_EQ(frame.RecentProjects().Entries(), (std::vector<std::string>{d, upperB, e, c}));
    EXPECT_TRUE(debugger.Boxes().empty());
}

} // namespace
