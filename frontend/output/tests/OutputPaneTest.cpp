// The output pane: messages handed over from another thread arrive whole and in order,
// an overfull queue says how many it dropped, and a log point of a debug run on its run
// thread writes its formatted message there.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "cpu/Machine.h"
#include "debug/BreakCondition.h"
#include "frontend/output/COutputPane.h"
#include "frontend/output/tests/TestApplication.h"

namespace {

class OutputPaneTest : public ::testing::Test {
protected:
    OutputPaneTest() : m_pPane((EnsureApplication(), std::make_unique<COutputPane>())), pane(*m_pPane) {}

    QStringList Lines() const
    {
        const QString text = pane.Text()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    std::unique_ptr<COutputPane> m_pPane;
    COutputPane& pane;
};

} // namespace

TEST_F(OutputPaneTest, MessagesFromAnotherThreadArriveWholeAndInOrder)
{
    constexpr int COUNT = 3000; // more than the queue holds: the reader keeps up meanwhile
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < COUNT;) {
            const std::string text = "tick " + std::to_string(i);
            // Wait for room rather than drop, so that every message is expected.
            pane.Queue().Push(text.c_str());
            if (pane.Queue().TakeDropped() != 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            ++i;
        }
        done = true;
    });
    while (!done) {
        pane.Drain();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    writer.join();
    pane.Drain();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), COUNT);
    for (int i = 0; i < COUNT; ++i) ASSERT_EQ(lines[i], QStringLiteral("tick %1").arg(i));
}

TEST_F(OutputPaneTest, AFullQueueDropsAndSaysHowMany)
{
    for (size_t i = 0; i < LogQueue::SLOTS + 7; ++i) pane.Queue().Push("x");
    pane.Drain();
    const QStringList lines = Lines();
    ASSERT_EQ(size_t(lines.size()), LogQueue::SLOTS + 1);
    EXPECT_EQ(lines.back(), "(7 messages not shown: they came faster than the window could take them)");

    // A long message is cut, not spilled into the next.
    pane.Clear();
    EXPECT_TRUE(Lines().isEmpty());
    pane.Queue().Push(std::string(1000, 'a').c_str());
    pane.AppendLine(QStringLiteral("after"));
    EXPECT_EQ(Lines(), QStringList({QString(int(LogQueue::TEXT_SIZE - 1), QLatin1Char('a')), "after"}));
}

TEST_F(OutputPaneTest, ALogPointOfARunWritesItsMessageInsteadOfStopping)
{
    Machine machine;
    Chip& chip = machine.GetChip();
    // LDA #05H; loop: NOP; BRA loop
    const uint8_t program[] = {0xA9, 0x05, 0xEA, 0x80, 0xFD};
    for (size_t i = 0; i < sizeof program; ++i) chip.ChipMemory[0x8000 + i] = program[i];
    chip.ChipMemory[0xFFFC] = 0x00;
    chip.ChipMemory[0xFFFD] = 0x80;
    chip.PowerOnReset();
    chip.Cpu.I = true;
    chip.WriteByte(0x1800, 0x2A);

    BreakPointList& breakPoints = machine.GetBreakPoints();
    breakPoints.SetLogSink(&LogQueue::Sink, &pane.Queue());
    BreakPointInfo info{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED, 0x8002, nullptr, 1};
    ASSERT_EQ(breakPoints.AddBreakPoint(&info), BP_S_OK);
    BreakCondition rule;
    std::string error;
    ASSERT_TRUE(CompileBreakCondition("", "", "tick {[1800H]} A={A}", nullptr, rule, error)) << error;
    breakPoints.SetCondition(0x8002, std::move(rule));

    RunControl& run = machine.GetRunControl();
    ASSERT_TRUE(run.StartRun(-1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pane.Drain(); // while the run goes on
    run.StopRun();
    pane.Drain();
    EXPECT_EQ(run.LastRunEnd(), RunEnd::Stopped);
    const QStringList lines = Lines();
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('('))) continue; // a count of dropped messages
        ASSERT_EQ(line, "tick 2AH A=05H");
    }
}
