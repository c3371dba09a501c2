// The main window's "Step Back" and "Reverse Run" on the demo with the real plug-ins: the
// items with their keys, the whole machine and every device's state after going back as
// they were on the way forward, Reverse Run to the last break point stop, the enabling
// and the status bar's history pane.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <map>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "history/History.h"
#include "host/PluginStates.h"
#include "state/MachineCompare.h"

namespace {

class MainFrameHistory : public DemoAtPowerOn {
protected:
    MachineSnapshot Capture()
    {
        PluginStates devices(s_pDebugger->App().Session().Plugins());
        return CaptureMachine(GetChip(), &devices);
    }
};

} // namespace

TEST_F(MainFrameHistory, TheItemsSitInTheSimMenuWithTheirKeys)
{
    struct Case {
        int command;
        const char* text;
        QKeySequence key;
    };
    for (const Case& c : {Case{ID_SIM_STEPBACK, "Step Back", QKeySequence(Qt::SHIFT | Qt::Key_F10)},
                          Case{ID_SIM_REVERSERUN, "Reverse Run", QKeySequence(Qt::SHIFT | Qt::Key_F5)}}) {
        QAction* action = Frame().Action(c.command);
        ASSERT_NE(action, nullptr) << c.text;
        EXPECT_EQ(action->text().remove(QLatin1Char('&')), QString::fromUtf8(c.text));
        EXPECT_EQ(action->shortcut(), c.key);
    }
}

TEST_F(MainFrameHistory, StepBackGivesTheMachineAndTheDevicesAsTheyWere)
{
    // The history begins at the first step.
    Frame().GetHistory().Clear();
    std::vector<MachineSnapshot> seen{Capture()};
    for (int i = 0; i < 60; ++i) {
        Trigger(Frame(), ID_SIM_SINGLESTEP);
        seen.push_back(Capture());
    }
    ASSERT_TRUE(Frame().Action(ID_SIM_STEPBACK)->isEnabled());
    for (int i = int(seen.size()) - 2; i >= 0; --i) {
        Trigger(Frame(), ID_SIM_STEPBACK);
        const std::string d = FirstDifference(Capture(), seen[size_t(i)]);
        ASSERT_EQ(d, "") << "back to step " << i;
    }
    // The oldest position: nothing further back.
    EXPECT_FALSE(Frame().Action(ID_SIM_STEPBACK)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_SIM_REVERSERUN)->isEnabled());
    EXPECT_EQ(Frame().HistoryPane()->text(), QStringLiteral("History: 0.0 s back"));
    // Forward again step by step: the same machine.
    for (size_t i = 1; i < seen.size(); ++i) {
        Trigger(Frame(), ID_SIM_SINGLESTEP);
        ASSERT_EQ(FirstDifference(Capture(), seen[i]), "") << "forward to step " << i;
    }
    EXPECT_TRUE(Frame().HistoryPane()->text().startsWith(QStringLiteral("History: ")));
    EXPECT_TRUE(Frame().HistoryPane()->text().endsWith(QStringLiteral(" s back")));
}

TEST_F(MainFrameHistory, ReverseRunGoesBackToTheLastBreakPointStop)
{
    Frame().GetHistory().Clear();
    // A break point where the demo passes again and again: the PC after a few steps.
    Steps(30);
    const uint16_t at = GetChip().Cpu.PC;
    BreakPointInfo info{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED, at, nullptr, 1};
    ASSERT_EQ(s_pDebugger->GetMachine().GetBreakPoints().AddBreakPoint(&info), BP_S_OK);
    std::vector<MachineSnapshot> stops;
    for (int i = 0; i < 4; ++i) {
        Trigger(Frame(), ID_SIM_RUN);
        ASSERT_TRUE(WaitForStop(Frame()));
        QApplication::processEvents();
        if (GetChip().Cpu.PC != at) break;
        stops.push_back(Capture());
    }
    ASSERT_EQ(stops.size(), 4u) << "the demo did not come back to " << at;
    // From the last stop back to each one before it.
    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(Frame().Action(ID_SIM_REVERSERUN)->isEnabled());
        Trigger(Frame(), ID_SIM_REVERSERUN);
        ASSERT_EQ(FirstDifference(Capture(), stops[size_t(k)]), "") << "stop " << k;
    }
    s_pDebugger->GetMachine().GetBreakPoints().RemoveBreakPoint(at);
}

TEST_F(MainFrameHistory, ReverseRunGoesBackToTheLastWatchpointStop)
{
    Frame().GetHistory().Clear();
    // The tick handler counts the 64 Hz ticks in subsec (82H).
    BreakPointList& list = s_pDebugger->GetMachine().GetBreakPoints();
    Watchpoint subsec;
    subsec.first = subsec.last = 0x82;
    subsec.kind = WATCH_WRITE;
    list.AddWatchpoint(subsec);
    struct Stop {
        MachineSnapshot machine;
        std::string line;
    };
    std::vector<Stop> stops;
    for (int i = 0; i < 3; ++i) {
        Trigger(Frame(), ID_SIM_RUN);
        ASSERT_TRUE(WaitForStop(Frame()));
        QApplication::processEvents();
        const std::string& line = s_pDebugger->GetMachine().GetRunControl().WatchStop();
        ASSERT_EQ(line.rfind("Write 0082H: ", 0), 0u) << line;
        stops.push_back({Capture(), line});
    }
    Steps(10);
    for (int k = 2; k >= 0; --k) {
        Trigger(Frame(), ID_SIM_REVERSERUN);
        ASSERT_EQ(FirstDifference(Capture(), stops[size_t(k)].machine), "") << "stop " << k;
        EXPECT_EQ(Frame().statusBar()->currentMessage().toStdString(), stops[size_t(k)].line);
    }
    list.RemoveWatchpoint(0);
}

TEST_F(MainFrameHistory, KeysPressedOnTheWayAreGivenAgainAndForwardAgainGivesTheSameMachine)
{
    // The demo sleeps in HALT, where every step samples the ports: a key reaches the
    // firmware within a step. A script presses and releases keypad keys at given steps.
    ActivateFrame(Frame());
    const std::map<int, std::pair<Qt::Key, bool>> script = {
        {30, {Qt::Key_1, true}}, {70, {Qt::Key_1, false}}, {110, {Qt::Key_2, true}}, {160, {Qt::Key_2, false}},
    };
    auto play = [&](int a_nStep) {
        const auto it = script.find(a_nStep);
        if (it == script.end()) return;
        if (it->second.second) QTest::keyPress(&Frame(), it->second.first);
        else QTest::keyRelease(&Frame(), it->second.first);
    };
    auto keyboard = [](const MachineSnapshot& a_machine) {
        for (const DeviceState& d : a_machine.devices)
            if (d.name == "keyboard") return d.bytes;
        return std::vector<uint8_t>{};
    };
    Frame().GetHistory().Clear();
    constexpr int STEPS = 200;
    std::vector<MachineSnapshot> seen{Capture()};
    for (int i = 0; i < STEPS; ++i) {
        play(i);
        Steps(1);
        seen.push_back(Capture());
    }
    // The keys reached the keyboard's state on the way.
    ASSERT_NE(keyboard(seen[50]), keyboard(seen[20]));
    // Back to the first step, and the same course forward with the same script.
    for (int i = STEPS - 1; i >= 0; --i) {
        Trigger(Frame(), ID_SIM_STEPBACK);
        ASSERT_EQ(FirstDifference(Capture(), seen[size_t(i)]), "") << "back to step " << i;
    }
    for (int i = 0; i < STEPS; ++i) {
        play(i);
        Steps(1);
        ASSERT_EQ(FirstDifference(Capture(), seen[size_t(i) + 1]), "") << "forward again to step " << i + 1;
    }
}

TEST_F(MainFrameHistory, WhatTheViewsReadWhileStoppedLeavesTheRecordedMachineAlone)
{
    // The views read the port registers as the chip holds them: no port sample, so a key
    // pressed while stopped reaches the chip only at the next step. The keyboard's own
    // state takes the key at once (it holds the PC keyboard); going back to this position
    // gives the keyboard as it was recorded here, before the key.
    Frame().GetHistory().Clear();
    Steps(20);
    ActivateFrame(Frame());
    const MachineSnapshot before = Capture();
    QTest::keyPress(&Frame(), Qt::Key_1);
    Frame().RefreshAllViews();
    MachineSnapshot chipOnly = Capture();
    chipOnly.devices = before.devices;
    EXPECT_EQ(FirstDifference(chipOnly, before), "");
    Steps(1);
    QTest::keyRelease(&Frame(), Qt::Key_1);
    Trigger(Frame(), ID_SIM_STEPBACK);
    EXPECT_EQ(FirstDifference(Capture(), before), "");
}
