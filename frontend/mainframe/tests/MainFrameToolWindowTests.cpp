// The main window's tool windows and report dialogs: the watch and I/O register report
// windows with their check marks, the break point dialog and the reports opened by their
// commands, the project load report after a load with a problem, and the refresh reaching
// the watch list and the report window.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "cpu/Machine.h"
#include "frontend/breakpoints/CDlgBreakPoint.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "frontend/reports/ReportWindows.h"
#include "frontend/watch/CWatchView.h"
#include "project/ProjectLoader.h"

namespace {

// The demo project is already loaded by the suite. SetUp only checks for the window and clears the
// recorded boxes, so each test counts only its own.
class MainFrameToolWindows : public DemoDebuggerSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_pDebugger->App().MainFrame(), nullptr);
        s_pDebugger->Boxes().clear();
    }

    CMainFrame& Frame() { return s_pDebugger->Frame(); }
    Chip& GetChip() { return s_pDebugger->GetMachine().GetChip(); }
};

TEST_F(MainFrameToolWindows, WatchAndRegisterToggleTheirWindowsWithTheCheckMark)
{
    CMainFrame& frame = Frame();
    ASSERT_NE(frame.WatchView(), nullptr);
    struct Case {
        int command;
        QWidget* window;
    };
    // The window pointers are taken once. The same windows are shown and hidden again on every
    // trigger.
    const Case cases[] = {{ID_VIEW_WATCH, frame.WatchView()}, {ID_VIEW_REGISTER, frame.IORegWnd()}};
    for (const Case& c : cases) {
        // Both windows start hidden and unchecked. Two triggers show then hide the window, and the
        // check mark follows each time.
        EXPECT_FALSE(c.window->isVisible()) << c.command;
        EXPECT_FALSE(frame.Action(c.command)->isChecked()) << c.command;
        Trigger(frame, c.command);
        EXPECT_TRUE(c.window->isVisible()) << c.command;
        EXPECT_TRUE(frame.Action(c.command)->isChecked()) << c.command;
        Trigger(frame, c.command);
        EXPECT_FALSE(c.window->isVisible()) << c.command;
        EXPECT_FALSE(frame.Action(c.command)->isChecked()) << c.command;
        // Closed by the window system: the mark follows.
        Trigger(frame, c.command);
        c.window->close();
        QApplication::processEvents();
        EXPECT_FALSE(c.window->isVisible()) << c.command;
        EXPECT_FALSE(frame.Action(c.command)->isChecked()) << c.command;
    }
    EXPECT_EQ(frame.IORegWnd()->windowTitle(), QStringLiteral("IORegister Report"));
}

TEST_F(MainFrameToolWindows, TitleNamesTheLoadedProject)
{
    // After a load, the project's file name leads the title.
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("demo.prj - 5120 v1.11 Alpha"));
}

TEST_F(MainFrameToolWindows, CommandsOpenTheirDialogs)
{
    struct Case {
        int command;
        QString title;
    };
    // Each of these commands opens a modal with this title. The handler closes it so Trigger
    // returns.
    const Case cases[] = {
        {ID_SIM_BREAKPOINT, QStringLiteral("BreakPoint")},
        {ID_REGISTERS_CHECK, QStringLiteral("Register Check Report")},
        {ID_REGISTERS_WRITECOUNT, QStringLiteral("Register write count")},
        {ID_TOOL_PROJLOADREPORT, QStringLiteral("ProjectLoadReport")},
    };
    for (const Case& c : cases) {
        QString title;
        int filter = -1;
        ModalAnswer answer([&](QWidget* a_modal) {
            title = a_modal->windowTitle();
            // The filter is read only from a CMsgReport; for other dialogs it stays -1.
            if (auto* report = qobject_cast<CMsgReport*>(a_modal)) filter = report->Filter();
            a_modal->close();
        });
        Trigger(Frame(), c.command);
        EXPECT_TRUE(answer.Answered()) << c.command;
        EXPECT_EQ(title, c.title) << c.command;
        // The load report opened by its command shows every message. After a load with a problem,
        // the report opens with only the error filter, as the last test shows.
        if (c.command == ID_TOOL_PROJLOADREPORT) {
            EXPECT_EQ(filter, MSG_FILTER_ALL);
        }
    }
}

TEST_F(MainFrameToolWindows, TheBreakPointDialogWorksOnTheMachinesBreakPoints)
{
    // A break point added in the dialog is one of the machine's at once.
    ModalAnswer answer([](QWidget* a_modal) {
        auto* dialog = qobject_cast<CDlgBreakPoint*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        // The address is typed in hex with an H suffix, so "8003H" adds a break point at 0x8003.
        dialog->AddressEdit()->setText(QStringLiteral("8003H"));
        dialog->NoteEdit()->setText(QStringLiteral("from the main window"));
        QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->ExitButton(), Qt::LeftButton);
    });
    Trigger(Frame(), ID_SIM_BREAKPOINT);
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(s_pDebugger->GetMachine().GetBreakPoints().BreakPointAt(0x8003));
    // The break point is removed so that later tests see the machine's list as it was.
    s_pDebugger->GetMachine().GetBreakPoints().RemoveBreakPoint(0x8003);
}

TEST_F(MainFrameToolWindows, RefreshReachesTheWatchListAndTheShownReport)
{
    CMainFrame& frame = Frame();
    CWatchView& watch = *frame.WatchView();
    // A symbol of the loaded project: the window looks names up in the loader's table.
    int32_t seconds = 0;
    // Lookup fills seconds with the symbol's address. The test stops if the demo has no such
    // symbol.
    ASSERT_TRUE(s_pDebugger->App().Loader()->Symbols().Lookup("seconds", seconds));
    watch.NameEdit()->setText(QStringLiteral("seconds"));
    QTest::mouseClick(watch.AddButton(), Qt::LeftButton);
    ASSERT_GE(watch.Watches().Count(), 1u);
    // The new watch is the last row.
    const size_t row = watch.Watches().Count() - 1;
    ASSERT_FALSE(watch.Watches().At(row).invalid);
    EXPECT_EQ(watch.Watches().At(row).address, uint32_t(seconds));

    QAbstractItemModel* model = watch.ListView()->model();
    QSignalSpy redrawn(model, &QAbstractItemModel::dataChanged);
    // The value is written straight into chip memory, so the list can only show it after
    // RefreshAllViews.
    GetChip().ChipMemory[seconds] = 0x5A;
    frame.RefreshAllViews();
    EXPECT_GE(redrawn.count(), 1);
    // Column 1 shows the byte 0x5A as "5Ah".
    EXPECT_EQ(model->index(static_cast<int>(row), 1).data().toString(), QStringLiteral("5Ah"));

    // The report file is written again only while its window is shown.
    const std::string report = frame.IORegWnd()->Report().Path();
    ASSERT_FALSE(report.empty());
    std::filesystem::remove(report);
    frame.RefreshAllViews();
    // With the window hidden, the refresh does not write the file.
    EXPECT_FALSE(std::filesystem::exists(report));
    // The window is shown for this refresh. The second trigger hides it again for later tests.
    Trigger(frame, ID_VIEW_REGISTER);
    std::filesystem::remove(report);
    frame.RefreshAllViews();
    EXPECT_TRUE(std::filesystem::exists(report));
    Trigger(frame, ID_VIEW_REGISTER);
}

TEST_F(MainFrameToolWindows, ALoadThatLoggedAProblemShowsTheErrorReport)
{
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/bad.prj";
    // The key name is unknown, which logs a problem, yet LoadProject still returns true.
    std::ofstream(path) << "$[ZQKey]$\nDef PC0 PA4 nosuchkey\n";
    int filter = -1;
    QString text;
    ModalAnswer answer([&](QWidget* a_modal) {
        if (auto* report = qobject_cast<CMsgReport*>(a_modal)) {
            filter = report->Filter();
            text = report->TextField()->toPlainText();
        }
        a_modal->close();
    });
    EXPECT_TRUE(Frame().LoadProject(path));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(filter, MSG_FILTER_ERROR);
    EXPECT_FALSE(text.isEmpty());
    // The message log now asks for the load report.
    EXPECT_TRUE(LoadReportWanted(s_pDebugger->App().Messages()));

    // The demo logs no problem: no report opens after its load.
    ModalAnswer none([](QWidget* a_modal) { a_modal->close(); });
    EXPECT_TRUE(Frame().LoadProject(DEMO_PROJECT));
    QApplication::processEvents();
    EXPECT_FALSE(none.Answered());
}

} // namespace
