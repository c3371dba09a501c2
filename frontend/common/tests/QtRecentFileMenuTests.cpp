/*
 * Tests a recent-files list attached to a Qt menu bar through QtRecentFileMenu. The fixture builds
 * a File menu with one item, a separator and Exit, then attaches an LRecentFileList in front of
 * the Exit command. It also records every command the adapter reports. The test checks the menu
 * texts after attaching, after adding more files than fit, and after re-adding a path that differs
 * only in letter case. It then checks that triggering an entry reports a command the list maps
 * back to its path.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "frontend/common/CommandIds.h"
#include "frontend/common/QtRecentFileMenu.h"
#include "frontend/common/tests/TestApplication.h"

namespace {

// A "&File" menu as the main window builds it: items, a separator, "E&xit".
struct WithApp {
    // This is a base class because bases are built before members, so the application exists
    // before the QMenuBar member is constructed.
    WithApp() { App(); }
};

struct FileMenu : WithApp {
    QMenuBar bar;
    QMenu* file = nullptr;
    std::vector<uint32_t> chosen;
    // Declared after bar and chosen, so both exist when the adapter is built; the handler appends
    // each reported command to chosen.
    QtRecentFileMenu adapter{&bar, [this](uint32_t c) { chosen.push_back(c); }};
    LRecentFileList list;

    FileMenu()
    {
        file = bar.addMenu("&File");
        file->addAction("&LoadProjectFile")->setData(ID_FILE_LOADPROJECTFILE);
        file->addSeparator();
        file->addAction("E&xit")->setData(ID_APP_EXIT);
        bar.addMenu("S&earch");
        EXPECT_TRUE(list.Attach(&adapter, 0, ID_APP_EXIT, 4, false, "Recent Projects"));
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (QAction* a : file->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    }
};

TEST(QtRecentFileMenu, TheListShowsItsEntriesAboveExitMostRecentFirst)
{
    FileMenu menu;
    // Attaching with no files already places a second separator in front of Exit.
    EXPECT_EQ(menu.Texts(), (std::vector<std::string>{"&LoadProjectFile", "-", "-", "E&xit"}));

    // Five files go into four slots, so A drops off and E, the newest, comes first.
    for (const char* p : {"/p/A.prj", "/p/B.prj", "/p/C.prj", "/p/D.prj", "/p/E.prj"}) menu.list.AddRecentFile(p);
    EXPECT_EQ(menu.Texts(), (std::vector<std::string>{"&LoadProjectFile", "-", "&1. /p/E.prj", "&2. /p/D.prj",
                                                      "&3. /p/C.prj", "&4. /p/B.prj", "-", "E&xit"}));

    menu.list.AddRecentFile("/P/b.PRJ"); // the same file but for letter case: moves up, new spelling
    EXPECT_EQ(menu.Texts(), (std::vector<std::string>{"&LoadProjectFile", "-", "&1. /P/b.PRJ", "&2. /p/E.prj",
                                                      "&3. /p/D.prj", "&4. /p/C.prj", "-", "E&xit"}));

    // Index 3 follows the item, the separator and the first entry, so it is the second entry, E.
    // Its command is one past the first recent-file command.
    menu.file->actions()[3]->trigger();
    std::string path;
    ASSERT_EQ(menu.chosen, (std::vector<uint32_t>{ID_FILE_MRU_FIRST + 1}));
    ASSERT_TRUE(menu.list.GetRecentFile(menu.chosen[0], path));
    EXPECT_EQ(path, "/p/E.prj");
}

} // namespace
