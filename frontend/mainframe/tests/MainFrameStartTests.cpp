// The main window right after start-up: its title, menus, toolbar, prompts, status panes
// and pane sizes, and the first project load through "&LoadProjectFile".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CAboutDlg.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/CStatusLetterPane.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "project/VersionInfo.h"

namespace {

// The fixture shares one DebuggerTestApp across all tests of the suite, so the window state left
// by one test is what the next one sees. Tests run in declaration order, which is why
// ReLoadBinFileWaitsForAProjectWithImages can expect no project to be loaded before its own load.
class MainFrameStart : public ::testing::Test {
protected:
    // The app is created once before the first test of the suite. TearDownTestSuite deletes it
    // after the last test and resets the pointer to null.
    static void SetUpTestSuite() { s_pDebugger = new DebuggerTestApp; }
    static void TearDownTestSuite()
    {
        delete s_pDebugger;
        s_pDebugger = nullptr;
    }
    // Each test stops here, before any call to Frame(), if the application has no main window.
    void SetUp() override { ASSERT_NE(s_pDebugger->App().MainFrame(), nullptr); }

    CMainFrame& Frame() { return s_pDebugger->Frame(); }

    static DebuggerTestApp* s_pDebugger;
};

// The pointer stays null outside the suite's lifetime.
DebuggerTestApp* MainFrameStart::s_pDebugger = nullptr;

// The key as the menu writes it after the tab.
std::string ShownKey(const QKeySequence& a_key)
{
    // For Alt+F1 and Ctrl+Pause, Qt's portable text differs from what the menu table writes after
    // the tab, so these two keys are mapped back to the table's spelling. Every other key uses the
    // portable text; for example, Ctrl+F2 gives "Ctrl+F2".
    if (a_key == QKeySequence(Qt::ALT | Qt::Key_F1)) return "Alt-F1";
    if (a_key == QKeySequence(Qt::CTRL | Qt::Key_Pause)) return "Ctrl+Break";
    return a_key.toString(QKeySequence::PortableText).toStdString();
}

// One line per entry: pop-ups by their title (" (grayed)" when disabled), items as text,
// tab and key, then '#' and the command; separators as "-". Nested entries are indented.
void DescribeMenu(const QList<QAction*>& a_actions, const std::string& a_indent, std::vector<std::string>& a_out)
{
    // Entries are written depth-first in action order, so the output list reads top to bottom like
    // the opened menus.
    for (QAction* action : a_actions) {
        if (action->isSeparator()) {
            a_out.push_back(a_indent + "-");
        } else if (QMenu* menu = action->menu()) {
            a_out.push_back(a_indent + action->text().toStdString() + (action->isEnabled() ? "" : " (grayed)"));
            DescribeMenu(menu->actions(), a_indent + "  ", a_out);
        } else {
            std::string line = a_indent + action->text().toStdString();
            // An item with no shortcut gets no tab at all.
            if (!action->shortcut().isEmpty()) line += "\t" + ShownKey(action->shortcut());
            // The command number comes from the action's data. An action with no data gives 0.
            a_out.push_back(line + " #" + std::to_string(action->data().toInt()));
        }
    }
}

TEST_F(MainFrameStart, TitleIsBodyNameVersionAndReleaseWord)
{
    // No project is loaded yet, so the title has no "name.prj - " prefix. After a load, the
    // tool-window tests expect that prefix.
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("5120 v1.11 Alpha"));
}

TEST_F(MainFrameStart, MenuBarIsMenu131WithHelp)
{
    // This is the whole bar, one line per entry. The two adjacent separators in &File and the
    // items under the grayed Pro&File pop-up are part of what is compared.
    const std::vector<std::string> expected = {
        "&File",
        "  &LoadProjectFile #32781",
        "  ReLoadBinFile #32787",
        "  PowerOn&Reset\tCtrl+F2 #32775",
        "  Reset\tCtrl+F1 #32806",
        "  &SaveImage #32780",
        "  Save State...\tF6 #32860",
        "  Load State...\tF7 #32861",
        "  Restart from State\tF8 #32862",
        "  -",
        "  -",
        "  E&xit #57665",
        "S&earch",
        "  &Find\tAlt-F1 #32808",
        "  Find&Next\tF1 #32809",
        "&Sim",
        "  &SingleStep\tF10 #32772",
        "  Step Bac&k\tShift+F10 #32870",
        "  Step&Over\tF11 #32785",
        "  Step O&ut\tShift+F11 #32782",
        "  &Run\tF5 #32773",
        "  Re&verse Run\tShift+F5 #32871",
        "  FreeRun\tF4 #32791",
        "  Set&PC\tF3 #32778",
        "  -",
        "  &Break\tCtrl+Break #32774",
        "  Break&Point\tF9 #32779",
        "  -",
        "  ResetCycleCount\tCtrl+R #32796",
        "  -",
        "  Pro&File (grayed)",
        "    &Add/Remove #32789",
        "    &Result #32790",
        "&LCD",
        "  &View LCD\tF2 #32801",
        "  &Config #32800",
        "&View",
        "  &Toolbar #59392",
        "  &Status Bar #59393",
        "  &Register #32794",
        "  &Watch #32818",
        "  View QV5820 #32819",
        "  Stack Check #32820",
        "  Call Stack #32821",
        "  Profile #32832",
        "  -",
        "  Live Update #32830",
        "  Output #32831",
        "  Cycle Column #32833",
        "&Registers",
        "  &Print #32798",
        "  &Save #32807",
        "  &RegisterCheck #32811",
        "  WriteCount #32816",
        "  ResetWriteCount #32817",
        "&TOOL",
        "  &ProjLoadReport #32799",
        "  Time #32804",
        "  Tape Out... #32805",
        "&Help",
        "  About 5120 #57664",
    };
    std::vector<std::string> shown;
    DescribeMenu(Frame().menuBar()->actions(), "", shown);
    // Comparing whole vectors makes gtest print both lists when they differ.
    EXPECT_EQ(shown, expected);
}

TEST_F(MainFrameStart, ToolbarButtonsInOrderWithImagesAndTips)
{
    QToolBar* bar = Frame().ToolBar();
    std::vector<int> commands;
    for (QAction* action : bar->actions()) {
        // Separators are recorded as 0, so the expected list shows where the gaps fall.
        commands.push_back(action->isSeparator() ? 0 : action->data().toInt());
        if (action->isSeparator()) continue;
        EXPECT_FALSE(action->icon().isNull()) << commands.back();
        // value(0) returns an empty QSize when the icon lists no sizes, so a missing size fails
        // this comparison instead of reading past the list.
        EXPECT_EQ(action->icon().availableSizes().value(0), QSize(16, 15)) << commands.back();
        EXPECT_FALSE(action->toolTip().isEmpty()) << commands.back();
    }
    // This is the same order that MenuTable.ToolbarOrder expects from ToolbarTable().
    const std::vector<int> expected = {32781, 32787, 32806, 0,     32870, 32772, 32785, 32871, 32773, 32774, 32778,
                                       32779, 0,     32808, 32809, 0,     32801, 32819, 32794, 32818, 32820};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(bar->isMovable());
    EXPECT_EQ(Frame().toolBarArea(bar), Qt::TopToolBarArea);
    // Menu items carry the image of their toolbar button, and only those.
    EXPECT_EQ(Frame().Action(ID_SIM_RUN), bar->actions().at(8));
    // &SaveImage is in the menu but has no toolbar button, so its icon is empty.
    EXPECT_TRUE(Frame().Action(ID_FILE_SAVEIMAGE)->icon().isNull());
}

TEST_F(MainFrameStart, CheckedItemsWithAnImageShowATick)
{
    // For each of these, the Off and On pictures must differ but keep the same size. The On
    // picture is the one shown while the item is checked.
    for (int command : {ID_LCD_VIEW, ID_VIEW_QV5820, ID_VIEW_REGISTER, ID_VIEW_WATCH, ID_VIEW_STACKCHECK}) {
        const QIcon icon = Frame().Action(command)->icon();
        const QImage off = icon.pixmap(QSize(16, 15), QIcon::Normal, QIcon::Off).toImage();
        const QImage on = icon.pixmap(QSize(16, 15), QIcon::Normal, QIcon::On).toImage();
        EXPECT_NE(off, on) << command;
        EXPECT_EQ(on.size(), off.size()) << command;
    }
    // An item without a check mark has one picture.
    const QIcon run = Frame().Action(ID_SIM_RUN)->icon();
    // For Run, the Off and On requests return the same image.
    EXPECT_EQ(run.pixmap(QSize(16, 15), QIcon::Normal, QIcon::Off).toImage(),
              run.pixmap(QSize(16, 15), QIcon::Normal, QIcon::On).toImage());
}

TEST_F(MainFrameStart, PointingAtAnItemShowsItsPromptInTheFirstPane)
{
    for (int command : {ID_FILE_LOADPROJECTFILE, ID_SIM_FREERUN, ID_REGISTERS_WRITECOUNT}) {
        QAction* action = Frame().Action(command);
        // This sends the action's status tip to the frame, and the status bar shows it as a
        // temporary message.
        action->showStatusText(&Frame());
        EXPECT_EQ(Frame().statusBar()->currentMessage(), action->statusTip()) << command;
        EXPECT_FALSE(action->statusTip().isEmpty()) << command;
    }
    EXPECT_EQ(Frame().Action(ID_SIM_FREERUN)->statusTip(), QStringLiteral("Run whitout debug"));
    // The message is cleared so that later tests start with an empty first pane.
    Frame().statusBar()->clearMessage();
}

TEST_F(MainFrameStart, StatusPanesAfterStartUp)
{
    CMainFrame& frame = Frame();
    // After start-up the machine is stopped. Both text panes are 100 pixels wide.
    EXPECT_EQ(frame.RunStatePane()->text(), QStringLiteral("Stop"));
    EXPECT_EQ(frame.RunStatePane()->width(), 100);
    // The cycles pane shows the chip's TotalCycles as a plain decimal number.
    EXPECT_EQ(frame.CyclesPane()->text(),
              QString::number(s_pDebugger->GetMachine().GetChip().Per.TotalCycles));
    EXPECT_EQ(frame.CyclesPane()->width(), 100);
    // The three letter panes show H, M and S in index order, and all are visible at start.
    const QString letters = QStringLiteral("HMS");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame.LetterPane(i)->Letter(), letters.at(i));
        EXPECT_TRUE(frame.LetterPane(i)->isVisible());
    }
}

TEST_F(MainFrameStart, FirstStartPaneSizes)
{
    // The row splitter has three rows: the top row at its fixed height, then a middle row, then a
    // bottom row that starts collapsed to 0.
    const QList<int> rows = Frame().RowSplitter()->sizes();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], CMainFrame::TOP_ROW_HEIGHT);
    EXPECT_EQ(rows[2], 0);
    // The top row has two columns: the listing at LISTING_WIDTH, and a second column that must
    // have some width.
    const QList<int> columns = Frame().TopRowSplitter()->sizes();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0], CMainFrame::LISTING_WIDTH);
    EXPECT_GT(columns[1], 0);
}

TEST_F(MainFrameStart, AboutShowsTheVersionText)
{
    QString caption;
    QString text;
    bool icon = false;
    // The handler runs on whatever modal opens during Trigger. It closes that modal even when it
    // is not a CAboutDlg, so Trigger returns, and it only fills the captured fields for the About
    // dialog.
    ModalAnswer answer([&](QWidget* a_modal) {
        auto* about = qobject_cast<CAboutDlg*>(a_modal);
        if (about != nullptr) {
            caption = about->windowTitle();
            text = about->TextLabel()->text();
            icon = !about->IconLabel()->pixmap().isNull();
        }
        a_modal->close();
    });
    Trigger(Frame(), ID_APP_ABOUT);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(caption, QStringLiteral("about Tevrin"));
    EXPECT_EQ(text.toStdString(), AboutText(s_pDebugger->App().Session().Version(), g_strBodyName));
    EXPECT_TRUE(text.startsWith(QStringLiteral("5120 v1.11 Alpha\n\nBuild Time:")));
    EXPECT_TRUE(icon);
    EXPECT_FALSE(Frame().windowIcon().isNull());
}

TEST_F(MainFrameStart, ReLoadBinFileWaitsForAProjectWithImages)
{
    CMainFrame& frame = Frame();
    // Enabling is recomputed here before isEnabled is read. Without a project there are no images,
    // so ReLoadBinFile is off while LoadProjectFile is on, as in the CommandEnabling table.
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(ID_FILE_RELOADBINFILE)->isEnabled());
    EXPECT_TRUE(frame.Action(ID_FILE_LOADPROJECTFILE)->isEnabled());

    QString filter;
    // The handler records the dialog's filters, then picks the demo project. A failed ASSERT
    // inside the lambda only leaves the lambda.
    ModalAnswer answer([&](QWidget* a_modal) {
        auto* dialog = qobject_cast<QFileDialog*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        filter = dialog->nameFilters().join(QStringLiteral(";;"));
        ChooseFile(dialog, QStringLiteral(DEMO_PROJECT));
    });
    Trigger(frame, ID_FILE_LOADPROJECTFILE);
    EXPECT_TRUE(answer.Answered());

    // This is the same string that QtFileFilter(PROJECT_FILTER) gives in the MenuTable tests.
    EXPECT_EQ(filter, QStringLiteral("Project File(*.prj);;Ini File(*.ini);;All Files (*.*)"));
    EXPECT_TRUE(frame.Action(ID_FILE_RELOADBINFILE)->isEnabled());
    EXPECT_TRUE(frame.LisView()->IsListingShown());
    // LastFolder keeps its trailing separator, so appending the file name rebuilds the chosen
    // path.
    EXPECT_EQ(frame.LastFolder() + "demo.prj", std::string(DEMO_PROJECT));
    // The load must not raise any message box.
    EXPECT_TRUE(s_pDebugger->Boxes().empty());
}

} // namespace
