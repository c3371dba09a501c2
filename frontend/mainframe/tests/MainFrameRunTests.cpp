// The main window on the demo project: stepping, running and breaking from the keys, the
// command enabling that follows, the stop command's refresh, simulation errors, the
// clock letters and the commands with dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <filesystem>
#include <string>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/listing/CTraceView.h"
#include "frontend/mainframe/CFindDlg.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/CSaveImageDlg.h"
#include "frontend/mainframe/CStatusLetterPane.h"
#include "frontend/mainframe/CommandEvent.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "frontend/output/COutputPane.h"
#include "frontend/reports/HtmlIORegWnd.h"
#include "frontend/views/CMemDump.h"
#include "frontend/views/CRegView.h"
#include "debug/CycleProfile.h"
#include "frontend/views/CProfileWnd.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/views/InputAddressDialog.h"
#include "frontend/views/ValueDialog.h"
#include "project/TimeText.h"
#include "host/PluginBinding.h"

namespace {

// The demo's first instructions after reset: SEI, CLD, LDX #0FFH, TXS, then JSR InitClocks.
constexpr uint16_t RESET_PC = 0x8000;
// Four one-byte and two-byte instructions precede the call: 0x8000 + SEI (1) + CLD (1) + LDX #0FFH
// (2) + TXS (1) = 0x8005.
constexpr uint16_t FIRST_JSR = 0x8005;

// Compared with the defaulted ==, so two snapshots agree only when the PC, A, X, SP and the cycle
// count are all equal.
struct CpuSnapshot {
    uint16_t pc;
    uint8_t a, x, sp;
    uint32_t cycles;
    bool operator==(const CpuSnapshot&) const = default;
};

// Every test runs on the one shared debugger behind s_pDebugger, so each starts from the stopped,
// freshly reset state that SetUp makes, and any test that changes shared state puts it back.
class MainFrameRun : public DemoDebuggerSuite {
protected:
    // A run left by a test that failed halfway is broken and awaited first, because the power-on
    // reset and the checks below must not race the run thread.
    void SetUp() override
    {
        ASSERT_NE(s_pDebugger->App().MainFrame(), nullptr);
        CMainFrame& frame = Frame();
        // Break only while running; while stopped it is a no-op, as BreakWhileStoppedDoesNothing
        // checks.
        if (frame.IsRunning()) Trigger(frame, ID_SIM_BREAK);
        ASSERT_TRUE(WaitForStop(frame));
        Trigger(frame, ID_FILE_POWERONRESET);
        QApplication::processEvents();
        // The status bar and the recorded message boxes are cleared so each test sees only the
        // messages it causes itself.
        frame.statusBar()->clearMessage();
        s_pDebugger->Boxes().clear();
        // If the reset left the PC elsewhere, every address these tests compare against would be
        // off, so the fixture stops here.
        ASSERT_EQ(GetChip().Cpu.PC, RESET_PC);
    }

    CMainFrame& Frame() { return s_pDebugger->Frame(); }
    Chip& GetChip() { return s_pDebugger->GetMachine().GetChip(); }
    std::vector<RecordedBox>& Boxes() { return s_pDebugger->Boxes(); }
    // Reads the chip directly, so it is only meaningful while the machine is stopped.
    CpuSnapshot Snapshot()
    {
        const Chip& chip = GetChip();
        return {chip.Cpu.PC, chip.Cpu.A, chip.Cpu.X, chip.Cpu.SP, chip.Per.TotalCycles};
    }
    // Activates the frame first so the key reaches the main window's shortcuts rather than
    // whatever window last had focus.
    void Key(int a_nKey, Qt::KeyboardModifiers a_modifiers = Qt::NoModifier)
    {
        ActivateFrame(Frame());
        QTest::keyClick(&Frame(), Qt::Key(a_nKey), a_modifiers);
    }
};

// F10 executes the SEI at 8000H and leaves the PC at 8001H; the register view, the listing's trace
// position and the cycle pane must all show that state at once.
TEST_F(MainFrameRun, F10StepsOneInstructionAndRefreshes)
{
    Key(Qt::Key_F10);
    EXPECT_EQ(GetChip().Cpu.PC, RESET_PC + 1); // SEI
    // The register text is checked by prefix only, so later fields of the register line may change
    // without breaking this test.
    EXPECT_TRUE(Frame().RegView()->Text().startsWith(QStringLiteral("PC= 8001H(8000H)")));
    EXPECT_EQ(Frame().LisView()->TraceView()->Top(), RESET_PC + 1);
    EXPECT_EQ(Frame().CyclesPane()->text(), QString::number(GetChip().Per.TotalCycles));
    EXPECT_FALSE(Frame().IsRunning());
}

// None of the first four instructions is a call, so F11 must behave exactly like F10 over them.
TEST_F(MainFrameRun, F11OnOtherInstructionsIsASingleStep)
{
    // Counted from each pass's own reset, the cycles must agree too.
    auto pass = [this](int a_nKey) {
        // Each pass resets and subtracts its own starting count, so the cycle counts of the two
        // passes can be compared even though a power-on reset might not zero the total.
        Trigger(Frame(), ID_FILE_POWERONRESET);
        const uint32_t start = GetChip().Per.TotalCycles;
        for (int i = 0; i < 4; ++i) {
            Key(a_nKey);
            EXPECT_FALSE(Frame().IsRunning());
        }
        CpuSnapshot end = Snapshot();
        end.cycles -= start;
        return end;
    };
    const CpuSnapshot stepped = pass(Qt::Key_F10);
    const CpuSnapshot over = pass(Qt::Key_F11);
    EXPECT_EQ(over, stepped);
    // After four steps both passes stand on the JSR at 8005H.
    EXPECT_EQ(over.pc, FIRST_JSR);
}

// F11 on a JSR runs the subroutine on the run thread, so the test waits for it to stop before
// reading the chip.
TEST_F(MainFrameRun, F11OnASubroutineCallRunsToTheNextInstruction)
{
    for (int i = 0; i < 4; ++i) Key(Qt::Key_F10);
    ASSERT_EQ(GetChip().Cpu.PC, FIRST_JSR);
    // Confirms that the instruction at 8005H really is a JSR (opcode 20H), so a change to the demo
    // fails here rather than in the PC check.
    ASSERT_EQ(GetChip().ChipMemory[FIRST_JSR], 0x20);
    Key(Qt::Key_F11);
    ASSERT_TRUE(WaitForStop(Frame()));
    // The JSR is three bytes, so the step over it ends at 8005H + 3 = 8008H.
    EXPECT_EQ(GetChip().Cpu.PC, FIRST_JSR + 3);
    // An empty box list shows that the subroutine ran without a simulation error.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainFrameRun, F5RunsUntilBreakAndTheCommandsFollow)
{
    CMainFrame& frame = Frame();
    // Each case names a command and whether it is enabled while running; once stopped, every one
    // is expected to flip except Break, which is only available during a run.
    struct Case {
        int command;
        bool whileRunning;
    };
    const Case cases[] = {
        {ID_SIM_BREAK, true},           {ID_FILE_POWERONRESET, true},   {ID_FILE_RESET, true},
        {ID_LCD_VIEW, true},            {ID_VIEW_REGISTER, true},       {ID_VIEW_WATCH, true},
        {ID_VIEW_QV5820, true},         {ID_VIEW_STACKCHECK, true},     {ID_SEARCH_FIND, true},
        {ID_REGISTERS_CHECK, true},     {ID_REGISTERS_WRITECOUNT, true}, {ID_FILE_LOADPROJECTFILE, false},
        {ID_FILE_RELOADBINFILE, false}, {ID_SIM_SINGLESTEP, false},     {ID_SIM_STEPOVER, false},
        {ID_SIM_RUN, false},            {ID_SIM_FREERUN, false},        {ID_SIM_SETPC, false},
        {ID_FILE_SAVEIMAGE, false},     {ID_SIM_RESETCYCLECOUNT, false},
    };

    // The demo's entry in the recent projects follows the same rule as LoadProjectFile.
    QAction* recent = nullptr;
    // The recent project item is found by its command id in the first menu, which holds the file
    // commands.
    for (QAction* action : frame.menuBar()->actions().at(0)->menu()->actions()) {
        if (action->data().toInt() == ID_FILE_MRU_FIRST) recent = action;
    }
    ASSERT_NE(recent, nullptr);

    Key(Qt::Key_F5);
    ASSERT_TRUE(frame.IsRunning());
    EXPECT_EQ(frame.RunStatePane()->text(), QStringLiteral("Running"));
    for (const Case& c : cases) EXPECT_EQ(frame.Action(c.command)->isEnabled(), c.whileRunning) << c.command;
    EXPECT_FALSE(recent->isEnabled());
    // A disabled command's key does nothing.
    Key(Qt::Key_F10);
    EXPECT_TRUE(frame.IsRunning());

    // The wait lets the run advance, so the cycle count checked after the break is above zero.
    QTest::qWait(50);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_FALSE(frame.IsRunning()); // Break returns once the run thread has ended
    ASSERT_TRUE(WaitForStop(frame));
    // Only ID_SIM_BREAK stays off when stopped; every other command in the table is enabled.
    for (const Case& c : cases) {
        const bool stopped = c.command != ID_SIM_BREAK;
        EXPECT_EQ(frame.Action(c.command)->isEnabled(), stopped) << c.command;
    }
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_GT(GetChip().Per.TotalCycles, 0u);
    EXPECT_EQ(frame.CyclesPane()->text(), QString::number(GetChip().Per.TotalCycles));
    // After a break the listing is scrolled to wherever the PC stopped.
    EXPECT_EQ(frame.LisView()->TraceView()->Top(), GetChip().Cpu.PC);
    EXPECT_TRUE(Boxes().empty());
}

// Break is sent both as a command and as Ctrl+Pause; neither may touch the CPU or change the run
// state pane.
TEST_F(MainFrameRun, BreakWhileStoppedDoesNothing)
{
    const CpuSnapshot before = Snapshot();
    Frame().OnCommand(ID_SIM_BREAK);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Frame().RunStatePane()->text(), QStringLiteral("Stop"));
}

TEST_F(MainFrameRun, KeysTypedForTheFirmwareLeaveTheListingAlone)
{
    CListFileView* list = Frame().LisView()->ListView();
    // More than 40 rows are needed so that Down, PageDown and End would visibly move the selection
    // from row 20 if the listing received them.
    ASSERT_GT(list->model()->rowCount(), 40);
    list->selectionModel()->setCurrentIndex(list->model()->index(20, 0), QItemSelectionModel::ClearAndSelect);
    list->setFocus();

    Key(Qt::Key_F5);
    ASSERT_TRUE(Frame().IsRunning());
    ActivateFrame(Frame());
    // The demo's keypad: digits and arrows; "1" would start the listing's type-ahead search.
    QTest::keyClicks(list, QStringLiteral("123"));
    // While running, these keys belong to the firmware's keypad, so the listing's current row must
    // stay at 20.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up}) QTest::keyClick(list, key);
    EXPECT_EQ(list->currentIndex().row(), 20);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    ASSERT_TRUE(WaitForStop(Frame()));

    // Stopped, the listing's own keys work again.
    list->selectionModel()->setCurrentIndex(list->model()->index(20, 0), QItemSelectionModel::ClearAndSelect);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // Once stopped the listing handles its own keys again, so Down moves from row 20 to row 21.
    EXPECT_EQ(list->currentIndex().row(), 21);
}

// With live update on, the views are refreshed during a run; turned off, they freeze until the run
// stops, then catch up.
TEST_F(MainFrameRun, LiveUpdateShowsTheRunningMachineAndTheMenuTurnsItOff)
{
    CMainFrame& frame = Frame();
    QAction* live = frame.Action(ID_VIEW_LIVE_UPDATE);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->text(), QStringLiteral("Live Update"));
    frame.UpdateCommandUI();
    EXPECT_TRUE(live->isChecked()); // on by default

    Key(Qt::Key_F5);
    ASSERT_TRUE(frame.IsRunning());
    // The registers and the cycle count move while the firmware runs.
    const QString registers = frame.RegView()->Text();
    // The first wait only proves the cycle pane has left its reset value; the next two prove that
    // both it and the registers keep changing.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return frame.CyclesPane()->text() != QStringLiteral("0"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return frame.RegView()->Text() != registers; }, 5000));
    const QString cycles = frame.CyclesPane()->text();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return frame.CyclesPane()->text() != cycles; }, 5000));

    // Off: the views stand still until the run stops.
    Trigger(frame, ID_VIEW_LIVE_UPDATE);
    EXPECT_FALSE(live->isChecked());
    const QString still = frame.CyclesPane()->text();
    // Four update periods give a live refresh several chances to happen, so an unchanged pane
    // shows the refresh really is off.
    QTest::qWait(4 * CMainFrame::LIVE_UPDATE_PERIOD_MS);
    EXPECT_EQ(frame.CyclesPane()->text(), still);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    ASSERT_TRUE(WaitForStop(frame));
    EXPECT_EQ(frame.CyclesPane()->text(), QString::number(GetChip().Per.TotalCycles));
    // Only the first 9 characters are compared: "PC= " (4) + four hex digits + "H" = 9.
    EXPECT_EQ(frame.RegView()->Text().left(9), QString::asprintf("PC= %04XH", unsigned(GetChip().Cpu.PC)));

    // Live update is turned back on because it is on by default and later tests expect that.
    Trigger(frame, ID_VIEW_LIVE_UPDATE);
    EXPECT_TRUE(live->isChecked());
}

TEST_F(MainFrameRun, TheRegisterReportFollowsTheRunWithLiveUpdate)
{
    CMainFrame& frame = Frame();
    CHtmlIORegWnd* report = frame.IORegWnd();
    ASSERT_NE(report, nullptr);
    // The report is shown only if it is hidden, so the toggle at the end always leaves it hidden
    // again.
    if (!report->isVisible()) Trigger(frame, ID_VIEW_REGISTER);
    ASSERT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), QStringLiteral("IORegister Report"));
    const auto page = [report] { return report->Browser()->toPlainText(); };

    Key(Qt::Key_F5);
    ASSERT_TRUE(frame.IsRunning());
    // The page is made again from the copies the run hands over: it changes while running.
    const QString first = page();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return page() != first; }, 5000));
    const QString second = page();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return page() != second; }, 5000));

    // Off: the page stands still until the run stops.
    Trigger(frame, ID_VIEW_LIVE_UPDATE);
    // Processing events first lets any page update that was already queued land before the still
    // value is taken.
    QApplication::processEvents();
    const QString still = page();
    QTest::qWait(4 * CMainFrame::LIVE_UPDATE_PERIOD_MS);
    EXPECT_EQ(page(), still);
    // Live update is restored before the break so the shared frame keeps its default setting.
    Trigger(frame, ID_VIEW_LIVE_UPDATE);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    ASSERT_TRUE(WaitForStop(frame));
    Trigger(frame, ID_VIEW_REGISTER);
    EXPECT_FALSE(report->isVisible());
}

// Ctrl+F2 is the power-on reset; it stops a run before resetting, so the PC reads 8000H straight
// away and only the thread's end is awaited.
TEST_F(MainFrameRun, PowerOnResetStopsARun)
{
    Key(Qt::Key_F5);
    ASSERT_TRUE(Frame().IsRunning());
    Key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(Frame().IsRunning());
    EXPECT_EQ(GetChip().Cpu.PC, RESET_PC);
    ASSERT_TRUE(WaitForStop(Frame()));
}

// Double-clicking the register view or the memory dump would open an edit dialog; while a run is
// on, neither may open.
TEST_F(MainFrameRun, RegisterAndMemoryEditsWaitForTheRunToStop)
{
    Key(Qt::Key_F5);
    ASSERT_TRUE(Frame().IsRunning());
    // Should an edit dialog open anyway, close it so that the test goes on and fails.
    int opened = 0;
    // The timer fires inside any modal loop that a double-click starts; closing the dialog lets
    // that loop return, and the counter records that a dialog was opened.
    const auto closeDialog = [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ++opened;
            dialog->close();
        }
    };
    QTimer::singleShot(200, closeDialog);
    QTest::mouseDClick(Frame().RegView(), Qt::LeftButton, {}, QPoint(2, 2));
    QTimer::singleShot(200, closeDialog);
    QTest::mouseDClick(Frame().MemDump(0)->viewport(), Qt::LeftButton, {}, QPoint(100, 30));
    // 300 ms covers both 200 ms timers, so a dialog that opened late is still counted.
    QTest::qWait(300);
    EXPECT_EQ(opened, 0);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    ASSERT_TRUE(WaitForStop(Frame()));
}

// ID_RUN_STOPPED is posted without any run; the PC and cycles are set by hand and the pane is set
// to "Running", so every change seen afterwards comes from the stop handler alone.
TEST_F(MainFrameRun, TheStopCommandRefreshesTheViews)
{
    Chip& chip = GetChip();
    chip.Cpu.PC = 0x8010;
    chip.Per.TotalCycles = 12345;
    Frame().RunStatePane()->setText(QStringLiteral("Running"));
    PostCommand(&Frame(), ID_RUN_STOPPED);
    QApplication::processEvents();
    EXPECT_EQ(Frame().RunStatePane()->text(), QStringLiteral("Stop"));
    EXPECT_EQ(Frame().CyclesPane()->text(), QStringLiteral("12345"));
    EXPECT_EQ(Frame().LisView()->TraceView()->Top(), 0x8010);
}

// 02H at the PC is treated as an invalid opcode; the message names the faulting address, and the
// PC stays on the faulting instruction.
TEST_F(MainFrameRun, AnInvalidOpcodeStopsAStepOrARunWithItsMessage)
{
    Chip& chip = GetChip();
    const uint8_t saved[2] = {chip.ChipMemory[RESET_PC], chip.ChipMemory[RESET_PC + 1]};

    // A single step shows the box at once and posts the stop command.
    chip.ChipMemory[RESET_PC] = 0x02;
    Key(Qt::Key_F10);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Error instruction (OP code) at address 8000H.");
    EXPECT_EQ(Boxes()[0].caption, "Error");
    // The step posts the stop command, so events must be processed before the run state pane reads
    // "Stop".
    QApplication::processEvents();
    EXPECT_EQ(chip.Cpu.PC, RESET_PC);
    EXPECT_EQ(Frame().RunStatePane()->text(), QStringLiteral("Stop"));

    // During a run the run thread hands the box over and ends.
    chip.ChipMemory[RESET_PC] = saved[0];
    // The first byte is put back and the second is poisoned, so the run executes SEI and then
    // faults at 8001H.
    chip.ChipMemory[RESET_PC + 1] = 0x02;
    Boxes().clear();
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitForStop(Frame()));
    // The run thread passes the box to the GUI thread, so it may arrive after the stop and must be
    // awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes().empty(); }));
    EXPECT_EQ(Boxes()[0].text, "Error instruction (OP code) at address 8001H.");
    EXPECT_EQ(chip.Cpu.PC, RESET_PC + 1);
    // The demo's byte is restored so later tests on the shared machine run its real code.
    chip.ChipMemory[RESET_PC + 1] = saved[1];
}

TEST_F(MainFrameRun, TheLettersNeverReadTheChipWhileItRuns)
{
    // While stopped, the command update paints the chip's own value (a reset changes it
    // without a step, so no callback tells of it).
    CMainFrame& frame = Frame();
    // The clock status is saved and put back, so the shared chip leaves this test unchanged.
    const uint32_t saved = GetChip().Per.ClockStatus;
    GetChip().Per.ClockStatus = saved | CLOCK_STATUS_HALTED;
    frame.UpdateCommandUI();
    // The point (2, 2) lies inside the pane's fill, so its colour is the hours letter's state: red
    // when the halted flag is set, green otherwise.
    EXPECT_EQ(frame.LetterPane(0)->grab().toImage().pixelColor(2, 2), QColor(255, 0, 0));
    GetChip().Per.ClockStatus = saved;
    frame.UpdateCommandUI();
    EXPECT_EQ(frame.LetterPane(0)->grab().toImage().pixelColor(2, 2), QColor(0, 255, 0));

    // While the run thread writes the clock status, the update takes the copy the run
    // control's callback keeps (the thread sanitizer sees any read of the chip's).
    Trigger(frame, ID_SIM_FREERUN);
    ASSERT_TRUE(frame.IsRunning());
    for (int i = 0; i < 200; ++i) {
        frame.UpdateCommandUI();
        QApplication::processEvents();
    }
    Trigger(frame, ID_SIM_BREAK);
    ASSERT_TRUE(WaitForStop(frame));
}

TEST_F(MainFrameRun, ClockLettersFollowTheClockStatus)
{
    struct Case {
        uint32_t status;
        QColor h, m, s;
    };
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);
    // From the table: value 1 turns the first pane red, 4 turns the second green and 2 turns the
    // third green; for 7 all three apply, giving red, green, green.
    const Case cases[] = {
        {0, green, red, red}, {1, red, red, red},     {2, green, red, green},
        {4, green, green, red}, {6, green, green, green}, {7, red, green, green},
    };
    for (const Case& c : cases) {
        // The static callback takes the frame as its context pointer, the way the run control
        // calls it; processing events lets the repaint happen before the grab.
        CMainFrame::OnClockStatus(c.status, &Frame());
        QApplication::processEvents();
        const QColor expected[3] = {c.h, c.m, c.s};
        for (int i = 0; i < 3; ++i) {
            const QImage image = Frame().LetterPane(i)->grab().toImage();
            // The fill starts 2 pixels inside the pane; the letter is blue on it.
            EXPECT_EQ(image.pixelColor(2, 2), expected[i]) << c.status << " pane " << i;
            // The pixel at (1, 1) lies outside the fill, so it must differ from the state colour.
            EXPECT_NE(image.pixelColor(1, 1), expected[i]) << c.status << " pane " << i;
            // Only the letter's pixels carry blue (the edges blended into the fill).
            bool letter = false;
            // The scan stops at the first pixel whose blue is above 100 and above both its red and
            // its green; such a pixel can only come from the letter, since the fill is pure red or
            // pure green.
            for (int y = 0; y < image.height() && !letter; ++y) {
                for (int x = 0; x < image.width() && !letter; ++x) {
                    const QColor p = image.pixelColor(x, y);
                    letter = p.blue() > 100 && p.blue() > p.red() && p.blue() > p.green();
                }
            }
            EXPECT_TRUE(letter) << c.status << " pane " << i;
        }
    }
}

// A step first makes the count non-zero, so the effect of Ctrl+R on both the counter and its pane
// can be seen.
TEST_F(MainFrameRun, ResetCycleCountClearsTheCounterAndItsPane)
{
    Key(Qt::Key_F10);
    ASSERT_GT(GetChip().Per.TotalCycles, 0u);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(GetChip().Per.TotalCycles, 0u);
    EXPECT_EQ(Frame().CyclesPane()->text(), QStringLiteral("0"));
}

// The dialog first offers the current PC as "8000H"; the typed 18010H is cut to its low 16 bits,
// giving 8010H, and the listing follows.
TEST_F(MainFrameRun, SetPcTakesTheInputAddress)
{
    QString shown;
    ModalAnswer answer([&](QWidget* a_modal) {
        auto* dialog = qobject_cast<CInputAddressDlg*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->Text();
        dialog->Edit()->setText(QStringLiteral("18010H"));
        dialog->accept();
    });
    Key(Qt::Key_F3);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(shown, QStringLiteral("8000H"));
    EXPECT_EQ(GetChip().Cpu.PC, 0x8010); // the low 16 bits
    EXPECT_EQ(Frame().LisView()->TraceView()->Top(), 0x8010);
}

// F2 toggles the LCD view; when shown, the keyboard view hangs directly below it, left edges
// aligned and its top at the LCD's bottom.
TEST_F(MainFrameRun, ViewLcdHangsTheKeyboardBelowTheLcd)
{
    const PluginBinding& plugins = s_pDebugger->App().Session().Plugins();
    ISimIOView* lcd = plugins.View(PluginSlot::Lcd);
    ISimIOView* keyboard = plugins.View(PluginSlot::Keyboard);
    QAction* action = Frame().Action(ID_LCD_VIEW);

    Key(Qt::Key_F2);
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(lcd, IsVisible)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(keyboard, IsVisible)));
    SimIORect lcdRect{};
    SimIORect keyRect{};
    SIMIO_CALL(lcd, GetWindowRect, &lcdRect);
    SIMIO_CALL(keyboard, GetWindowRect, &keyRect);
    EXPECT_EQ(keyRect.left, lcdRect.left);
    EXPECT_EQ(keyRect.top, lcdRect.bottom);
    // The check mark is read only after a command UI update, which updates the action's checked
    // state.
    Frame().UpdateCommandUI();
    EXPECT_TRUE(action->isChecked());

    Key(Qt::Key_F2);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(lcd, IsVisible)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(keyboard, IsVisible)));
    EXPECT_FALSE(action->isChecked());
}

// While the profile window is shown, a single step adds exactly the cycles the chip counted for
// that step; the difference is taken in 64 bits, so wraparound of the chip's 32-bit total is not a
// concern here.
TEST_F(MainFrameRun, TheProfileCountsStepsWhileItsWindowIsShown)
{
    CMainFrame& frame = Frame();
    Trigger(frame, ID_VIEW_PROFILE);
    ASSERT_NE(frame.ProfileWnd(), nullptr);
    ASSERT_TRUE(frame.ProfileWnd()->isVisible());
    EXPECT_EQ(frame.ProfileWnd()->windowTitle(), "Profile");
    const uint64_t before = frame.Profile().TotalCycles();
    const uint32_t cycles = GetChip().Per.TotalCycles;
    Trigger(frame, ID_SIM_SINGLESTEP);
    EXPECT_EQ(frame.Profile().TotalCycles() - before, uint64_t(GetChip().Per.TotalCycles - cycles));
    EXPECT_GT(frame.ProfileWnd()->Table()->model()->rowCount(), 0);

    // Hidden, it counts nothing.
    Trigger(frame, ID_VIEW_PROFILE);
    ASSERT_FALSE(frame.ProfileWnd()->isVisible());
    const uint64_t hidden = frame.Profile().TotalCycles();
    // The hidden case is checked only while the cycle column is off, because the test does not
    // expect the profile to stand still when that column is on.
    if (!frame.IsCycleColumnShown()) {
        Trigger(frame, ID_SIM_SINGLESTEP);
        EXPECT_EQ(frame.Profile().TotalCycles(), hidden);
    }
}

TEST_F(MainFrameRun, ViewTogglesAndTheirCheckMarks)
{
    const PluginBinding& plugins = s_pDebugger->App().Session().Plugins();
    ISimIOView* display = plugins.View(PluginSlot::Display);
    CMainFrame& frame = Frame();
    struct Case {
        int command;
        std::function<bool()> visible;
    };
    const Case cases[] = {
        {ID_VIEW_QV5820, [&] { return SIMIO_TRUE(SIMIO_CALL(display, IsVisible)); }},
        {ID_VIEW_STACKCHECK, [&] { return frame.StackCheckWnd()->isVisible(); }},
        {ID_VIEW_TOOLBAR, [&] { return frame.ToolBar()->isVisible(); }},
        {ID_VIEW_STATUS_BAR, [&] { return frame.statusBar()->isVisible(); }},
        {ID_VIEW_OUTPUT, [&] { return frame.OutputPane()->isVisible(); }},
        {ID_VIEW_CYCLE_COLUMN, [&] { return frame.IsCycleColumnShown(); }},
    };
    // Each command is triggered twice, first expecting the opposite state and then the original,
    // so every view ends as it was found and the check mark follows each change.
    for (const Case& c : cases) {
        const bool before = c.visible();
        for (bool expected : {!before, before}) {
            Trigger(frame, c.command);
            EXPECT_EQ(c.visible(), expected) << c.command;
            EXPECT_EQ(frame.Action(c.command)->isChecked(), expected) << c.command;
        }
    }
}

// Alt+F1 opens an empty Find dialog whose Find button is the default; a hit leaves the status bar
// empty, a miss shows "Don't Find String".
TEST_F(MainFrameRun, FindReportsAFailureInTheFirstPane)
{
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {{"InitClocks", true}, {"no line says this", false}};
    for (const Case& c : cases) {
        Frame().statusBar()->clearMessage();
        ModalAnswer answer([&](QWidget* a_modal) {
            auto* dialog = qobject_cast<CFindDlg*>(a_modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find"));
            EXPECT_TRUE(dialog->Text().isEmpty());
            EXPECT_TRUE(dialog->FindButton()->isDefault());
            QTest::keyClicks(dialog->Edit(), QString::fromUtf8(c.text));
            QTest::mouseClick(dialog->FindButton(), Qt::LeftButton);
        });
        Key(Qt::Key_F1, Qt::AltModifier);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(Frame().statusBar()->currentMessage(),
                  c.found ? QString() : QStringLiteral("Don't Find String"))
            << c.text;
    }
    // Find Next after the failed search starts again from the first line and fails too.
    Frame().statusBar()->clearMessage();
    // F1 is Find Next; after a miss it searches again from the first line, so it misses too.
    Key(Qt::Key_F1);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("Don't Find String"));
}

TEST_F(MainFrameRun, SaveImageReadsTheOffsetAsHexadecimal)
{
    QTemporaryDir folder;
    struct Case {
        const char* offset;
        qint64 size; // -1: refused, nothing written
    };
    // "12G4" holds a non-hex digit and is refused with nothing written; for the others, the file
    // runs from the offset to the end of the 64 KiB space, so 4000 gives 10000H − 4000H = C000H
    // bytes and FFFF gives 1 byte.
    const Case cases[] = {{"12G4", -1}, {"4000", 0xC000}, {"FFFF", 1}};
    for (const Case& c : cases) {
        const QString path = folder.filePath(QStringLiteral("image-%1.bin").arg(QString::fromUtf8(c.offset)));
        Boxes().clear();
        ModalAnswer answer([&](QWidget* a_modal) {
            auto* dialog = qobject_cast<CSaveImageDlg*>(a_modal);
            ASSERT_NE(dialog, nullptr);
            // The dialog opens with 4000 as its offset, allows at most four characters and gives
            // the file the default suffix "bin".
            EXPECT_EQ(dialog->OffsetText(), QStringLiteral("4000"));
            EXPECT_EQ(dialog->OffsetEdit()->maxLength(), 4);
            EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("bin"));
            dialog->OffsetEdit()->setText(QString::fromUtf8(c.offset));
            ChooseFile(dialog, path);
        });
        Trigger(Frame(), ID_FILE_SAVEIMAGE);
        EXPECT_TRUE(answer.Answered());
        if (c.size < 0) {
            ASSERT_EQ(Boxes().size(), 1u) << c.offset;
            EXPECT_EQ(Boxes()[0].text, "Please input Hexadecimal data.");
            EXPECT_EQ(Boxes()[0].caption, "Error");
            EXPECT_FALSE(QFile::exists(path));
        } else {
            EXPECT_TRUE(Boxes().empty()) << c.offset;
            EXPECT_EQ(QFile(path).size(), c.size) << c.offset;
        }
    }
}

TEST_F(MainFrameRun, TimeShowsTheCyclesOverTheLastRunsMilliseconds)
{
    // A step first makes the cycle count non-zero, so the value the dialog shows depends on it.
    Key(Qt::Key_F10);
    QString shown;
    ModalAnswer answer([&](QWidget* a_modal) {
        auto* dialog = qobject_cast<CValueDlg*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->Value();
        dialog->reject();
    });
    Trigger(Frame(), ID_APP_TIME);
    EXPECT_TRUE(answer.Answered());
    const Machine& machine = s_pDebugger->GetMachine();
    // The shown text must match TimeText for the current cycles and the last run's milliseconds;
    // const_cast is used only to reach GetRunControl through the const reference.
    EXPECT_EQ(shown.toStdString(),
              TimeText(GetChip().Per.TotalCycles, const_cast<Machine&>(machine).GetRunControl().LastRunMilliseconds()));
}

TEST_F(MainFrameRun, AChangedImageFileIsNoticedWhileStopped)
{
    // A copy of the demo, so that its image file can be touched.
    namespace fs = std::filesystem;
    QTemporaryDir folder;
    // The five demo files are copied so that the image's write time can be changed without
    // touching the shared demo.
    const fs::path demo = fs::path(DEMO_PROJECT).parent_path();
    for (const char* name : {"demo.prj", "demo.bin", "demo-bank1.bin", "demo.lst", "demo.map"})
        fs::copy_file(demo / name, fs::path(folder.path().toStdString()) / name);
    CMainFrame& frame = Frame();
    ASSERT_TRUE(frame.LoadProject(folder.filePath(QStringLiteral("demo.prj")).toStdString()));
    ActivateFrame(frame);
    EXPECT_TRUE(frame.IsFileWatchActive());

    Key(Qt::Key_F5);
    // The file watch is active only while stopped: off during the run, back on after the break.
    EXPECT_FALSE(frame.IsFileWatchActive());
    Key(Qt::Key_Pause, Qt::ControlModifier);
    ASSERT_TRUE(WaitForStop(frame));
    EXPECT_TRUE(frame.IsFileWatchActive());

    const fs::path image = fs::path(folder.path().toStdString()) / "demo.bin";
    // Moving the write time 10 s forward marks the image as changed, and the test waits up to 10 s
    // for the question.
    fs::last_write_time(image, fs::last_write_time(image) + std::chrono::seconds(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes().empty(); }, 10000));
    // The recorded box answers No, so the change is asked about once and the watch stays on.
    ASSERT_EQ(Boxes().size(), 1u); // answered No: asked once
    EXPECT_EQ(Boxes()[0].text, "Bin files are changed.  Reload the new files?");
    EXPECT_EQ(Boxes()[0].caption, "File Changed!");
    EXPECT_TRUE(frame.IsFileWatchActive());

    // The shared frame is set back to the demo project for the tests that follow.
    EXPECT_TRUE(frame.LoadProject(DEMO_PROJECT));
}

TEST_F(MainFrameRun, TapeOutWithoutFernlowSaysSo)
{
    // The build's program folder has no Fernlow.exe.
    Trigger(Frame(), ID_APP_LAUNCHFERNLOW);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Can't create \"Tape out program\".");
    EXPECT_EQ(Boxes()[0].caption, "Error");
}

TEST_F(MainFrameRun, ResetWriteCountClearsTheCounters)
{
    // One counted write makes the counter at index 5 read 1, so its clearing can be seen.
    GetChip().Stats.CountWrite(5);
    ASSERT_EQ(GetChip().Stats.WriteCounts()[5], 1u);
    Trigger(Frame(), ID_REGISTERS_RESETWRITECOUNT);
    EXPECT_EQ(GetChip().Stats.WriteCounts()[5], 0u);
}

} // namespace

TEST_F(MainFrameRun, AWatchpointStopsWithItsLineAndTheFreeRunSaysItIgnoresThem)
{
    BreakPointList& breakPoints = s_pDebugger->GetMachine().GetBreakPoints();
    std::string error;
    Watchpoint stack;
    // The watchpoint covers writes to 01F0H–01FFH; TXS set SP to FFH, so the JSR's first push, the
    // return address's high byte 80H, goes to 01FFH.
    ASSERT_TRUE(ParseWatchpoint("01F0H:01FFH:w", nullptr, stack, error)) << error;
    breakPoints.SetWatchpoints({stack});

    // The demo's first push is the return address of its first JSR.
    const QRegularExpression expected(QStringLiteral("^Write 01FFH: [0-9A-F]{2}H -> 80H by 8005H JSR [0-9A-F]{4}H$"));
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitForStop(Frame()));
    const QString line = Frame().statusBar()->currentMessage();
    EXPECT_TRUE(expected.match(line).hasMatch()) << line.toStdString();
    // The run stops after the JSR has run, so the PC has moved on and the instruction that wrote
    // is found in PreviousPC.
    EXPECT_EQ(GetChip().Cpu.PreviousPC, FIRST_JSR);
    // The same line is also written at the end of the output pane.
    EXPECT_TRUE(Frame().OutputPane()->Text()->toPlainText().endsWith(line));

    // A single step onto the same push says the same.
    Trigger(Frame(), ID_FILE_POWERONRESET);
    // Four steps reach the JSR and the fifth executes it, giving the same watchpoint line.
    for (int i = 0; i < 5; ++i) Key(Qt::Key_F10);
    EXPECT_TRUE(expected.match(Frame().statusBar()->currentMessage()).hasMatch())
        << Frame().statusBar()->currentMessage().toStdString();

    Trigger(Frame(), ID_FILE_POWERONRESET);
    Frame().statusBar()->clearMessage();
    // F4 starts the free run, which warns that it ignores watchpoints; because the free run goes
    // past the push, its end is Stopped, from the break, rather than a watchpoint hit.
    Key(Qt::Key_F4);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("The free run ignores watchpoints."));
    QTest::qWait(30);
    Key(Qt::Key_Pause, Qt::ControlModifier);
    ASSERT_TRUE(WaitForStop(Frame()));
    EXPECT_EQ(s_pDebugger->GetMachine().GetRunControl().LastRunEnd(), RunEnd::Stopped);
    // The watchpoints are cleared so later tests on the shared machine run without them.
    breakPoints.SetWatchpoints({});
    EXPECT_TRUE(Boxes().empty());
}
