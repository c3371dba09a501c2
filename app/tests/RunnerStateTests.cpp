// tevrin-run's --save-state and --load-state: a machine saved at the end of one run and
// restored at the start of another goes on as the uninterrupted run does, devices and all.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "app/tests/RunnerProcess.h"
#include "state/MachineState.h"
#include "state/StateFile.h"

namespace {

constexpr size_t WAV_HEADER_SIZE = 44;

// The --state object without the wall-clock time, which no two runs share.
std::string WithoutWallTime(const std::string& a_out)
{
    const size_t at = a_out.find(", \"wall_ms\"");
    return at == std::string::npos ? a_out : a_out.substr(0, at);
}

// The demo's files beside a project of its own that records its sound into a_wav.
std::string DemoProjectRecording(const RunnerFolder& a_folder, const std::string& a_name, const std::string& a_wav)
{
    const std::filesystem::path demo = std::filesystem::path(DEMO_PROJECT).parent_path();
    for (const char* file : {"demo.bin", "demo-bank1.bin", "demo.lst", "demo.map"}) {
        if (!std::filesystem::exists(a_folder.At(file))) std::filesystem::create_symlink(demo / file, a_folder.At(file));
    }
    a_folder.Write(a_name, ReadWholeFile(DEMO_PROJECT) + "\n$[Aurix30]$\nwav=" + a_wav + "\n");
    return a_folder.At(a_name);
}

bool SamePicture(const std::string& a_one, const std::string& a_other)
{
    const QImage one(QString::fromStdString(a_one));
    const QImage other(QString::fromStdString(a_other));
    return !one.isNull() && one == other;
}

} // namespace

TEST(RunnerState, ARestoredDemoGoesOnAsTheUninterruptedRun)
{
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"Lumsel.dll", "ZqKey.dll", "QV5820.dll"})) GTEST_SKIP() << "plug-ins not built";
    const std::string state = folder.At("booted.tvs");
    // The first key is held across the save point, the second comes after it.
    const std::vector<std::string> firstKey = {"--key", "2000000:5:1500000"};
    const std::vector<std::string> secondKey = {"--key", "4000000:8:300000"};
    auto outputs = [&](const std::string& a_tag) {
        return std::vector<std::string>{"--lcd", folder.At(a_tag + "-lcd.png"), "--qv", folder.At(a_tag + "-qv.png"),
                                        "--mem", "1800H:1B7FH", "--state"};
    };

    std::vector<std::string> first = {"--cycles", "3000000", "--save-state", state};
    first.insert(first.end(), firstKey.begin(), firstKey.end());
    first.push_back(DemoProjectRecording(folder, "first.prj", "first.wav"));
    const ProcessResult saved = folder.Run(first);
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_TRUE(std::filesystem::exists(state));

    // The same keys at the same cycles: the one held across the save point is released
    // at its cycle, as in the uninterrupted run.
    std::vector<std::string> restored = {"--load-state", state, "--cycles", "6000000"};
    for (const auto& part : {firstKey, secondKey, outputs("restored")})
        restored.insert(restored.end(), part.begin(), part.end());
    restored.push_back(DemoProjectRecording(folder, "restored.prj", "restored.wav"));
    const ProcessResult goneOn = folder.Run(restored);

    std::vector<std::string> whole = {"--cycles", "6000000"};
    for (const auto& part : {firstKey, secondKey, outputs("whole")}) whole.insert(whole.end(), part.begin(), part.end());
    whole.push_back(DemoProjectRecording(folder, "whole.prj", "whole.wav"));
    const ProcessResult uninterrupted = folder.Run(whole);

    ASSERT_EQ(goneOn.status, 0) << goneOn.err;
    ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
    EXPECT_EQ(goneOn.err.find("may differ"), std::string::npos) << goneOn.err;
    EXPECT_EQ(WithoutWallTime(goneOn.out), WithoutWallTime(uninterrupted.out));
    EXPECT_TRUE(SamePicture(folder.At("restored-lcd.png"), folder.At("whole-lcd.png")));
    EXPECT_TRUE(SamePicture(folder.At("restored-qv.png"), folder.At("whole-qv.png")));

    // The restored run's sound is the end of the uninterrupted one's: what the first run
    // recorded, less the part of a block it still owed at the save point.
    const std::string firstWav = ReadWholeFile(folder.At("first.wav")).substr(WAV_HEADER_SIZE);
    const std::string restoredWav = ReadWholeFile(folder.At("restored.wav")).substr(WAV_HEADER_SIZE);
    const std::string wholeWav = ReadWholeFile(folder.At("whole.wav")).substr(WAV_HEADER_SIZE);
    ASSERT_LE(restoredWav.size(), wholeWav.size());
    EXPECT_TRUE(wholeWav.compare(wholeWav.size() - restoredWav.size(), restoredWav.size(), restoredWav) == 0);
    const size_t owed = firstWav.size() + restoredWav.size() - wholeWav.size();
    EXPECT_LE(owed, 2u * 128u); // at most a block of 16-bit samples
    EXPECT_GT(restoredWav.size(), 1000u);
}

TEST(RunnerState, AStateOfAnotherFirmwareIsRefusedWithExitTwo)
{
    RunnerFolder folder;
    folder.LinkStandInPlugins();
    const std::string one = folder.AssembleProject("one", "        ORG 8000H\nR: BRA R\n        ORG 0FFFCH\n        DW R\n        DW R\n");
    const std::string two = folder.AssembleProject("two", "        ORG 8000H\nR: NOP\n   BRA R\n        ORG 0FFFCH\n        DW R\n        DW R\n");
    ASSERT_EQ(folder.Run({"--cycles", "1000", "--save-state", folder.At("one.tvs"), one}).status, 0);
    const ProcessResult r = folder.Run({"--load-state", folder.At("one.tvs"), "--cycles", "2000", "--state", two});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Error: The state file " + folder.At("one.tvs") +
                         " belongs to another firmware: it was saved with other program images than the loaded "
                         "project's."),
              std::string::npos)
        << r.err;

    folder.Write("junk.tvs", "not a state");
    const ProcessResult junk = folder.Run({"--load-state", folder.At("junk.tvs"), "--cycles", "2000", one});
    EXPECT_EQ(junk.status, 2);
    EXPECT_NE(junk.err.find("Error: " + folder.At("junk.tvs") + " is not a Tevrin state file."), std::string::npos);
}

TEST(RunnerState, DevicesWithoutTheStateExportsAreNamedOnceEach)
{
    RunnerFolder folder;
    folder.LinkStandInPlugins(); // stand-ins for LCD, keyboard and display controller; the real sound device
    const std::string project =
        folder.AssembleProject("spin", "        ORG 8000H\nR: INX\n   BRA R\n        ORG 0FFFCH\n        DW R\n        DW R\n");
    ASSERT_EQ(folder.Run({"--cycles", "1000", "--save-state", folder.At("spin.tvs"), project}).status, 0);
    const ProcessResult r =
        folder.Run({"--load-state", folder.At("spin.tvs"), "--cycles", "2000", "--state", project});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* device : {"LCD", "keyboard", "QV5820"}) {
        const std::string notice = std::string("The ") + device + " device cannot save its state";
        const size_t at = r.err.find(notice);
        EXPECT_NE(at, std::string::npos) << device << "\n" << r.err;
        EXPECT_EQ(r.err.find(notice, at + 1), std::string::npos) << device;
    }
    EXPECT_NE(r.err.find("The QV5820 device cannot save its state; its picture may differ after a restore."),
              std::string::npos);
    EXPECT_EQ(r.err.find("The sound device"), std::string::npos);
    // The chip went on from the saved cycle count.
    EXPECT_GE(std::stoul(Field(r.out, "TotalCycles")), 2000u);
}

TEST(RunnerState, TheReplayCheckFindsTheDemoDeterministic)
{
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"Lumsel.dll", "ZqKey.dll", "QV5820.dll"})) GTEST_SKIP() << "plug-ins not built";
    // Keys pressed and released inside segments and across their ends.
    for (const bool free : {false, true}) {
        std::vector<std::string> args = {"--snapshot-every", "700000", "--replay-check", "--cycles", "4000000",
                                         "--key", "1000000:5:300000", "--key", "2050000:8:700000", "--state"};
        if (free) args.push_back("--free");
        args.push_back(DemoProjectRecording(folder, "replay.prj", "replay.wav"));
        const ProcessResult r = folder.Run(args);
        ASSERT_EQ(r.status, 0) << (free ? "free run" : "debug run") << "\n" << r.err;
        EXPECT_NE(r.err.find("History: 7 snapshots"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("The replay of 6 segments gave the same machine at every snapshot."), std::string::npos)
            << r.err;
        EXPECT_EQ(Field(r.out, "stop"), "\"cycles\"");
    }
}

TEST(RunnerState, TheReplayCheckEndsAtABreakPointAsTheRunDid)
{
    RunnerFolder folder;
    folder.LinkStandInPlugins();
    const std::string project = folder.AssembleProject(
        "count", "        ORG 8000H\nR:  INX\n    BNE R\n    INC 1800H\n    LDA 1800H\n    CMP #20\n    BNE R\nDone: BRA Done\n"
                 "        ORG 0FFFCH\n        DW R\n        DW R\n");
    const ProcessResult whole = folder.Run({"--break", "800DH", "--state", "--mem", "1800H:1800H", project});
    const ProcessResult replayed = folder.Run(
        {"--snapshot-every", "5000", "--replay-check", "--break", "800DH", "--state", "--mem", "1800H:1800H", project});
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(Field(replayed.out, "stop"), "\"break\"");
    EXPECT_EQ(WithoutWallTime(replayed.out), WithoutWallTime(whole.out));
    EXPECT_NE(replayed.err.find("gave the same machine at every snapshot."), std::string::npos) << replayed.err;
}

TEST(RunnerState, TheReplayCheckNeedsAHistory)
{
    RunnerFolder folder;
    const ProcessResult r = folder.Run({"--replay-check", "--cycles", "10", "x.prj"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--replay-check needs --snapshot-every"), std::string::npos) << r.err;
    const ProcessResult zero = folder.Run({"--snapshot-every", "0", "--cycles", "10", "x.prj"});
    EXPECT_EQ(zero.status, 2);
}

namespace {

// The state file a_from with TotalCycles set to a_total, written to a_to.
bool WithTotalCycles(const std::string& a_from, const std::string& a_to, uint32_t a_total)
{
    MachineSnapshot snapshot;
    std::string error;
    if (!DecodeStateFile(ReadWholeFile(a_from), a_from, snapshot, error)) return false;
    ChipRecord record;
    if (!DecodeChipRecord(snapshot.chip, record)) return false;
    const auto chip = std::make_unique<Chip>();
    chip->Cpu = record.Cpu;
    chip->Per = record.Per;
    chip->Stats = record.Stats;
    chip->Random = record.Random;
    chip->Per.TotalCycles = a_total;
    snapshot.chip = EncodeChipRecord(*chip);
    std::ofstream(a_to, std::ios::binary) << EncodeStateFile(snapshot);
    return true;
}

struct WrapCase {
    const char* name;
    std::vector<std::string> extra; // the key makes the run take the stop predicate
};

class RunnerCycleWrap : public ::testing::TestWithParam<WrapCase> {};

// TotalCycles starts 10 below 2^32; the firmware's steps of 2 and 3 cycles go from 2^32 - 3
// to 2^32 + 0, over the limit 2^32 - 1 without ever being equal to it. The run ends right
// there, with TotalCycles wrapped to a small count, instead of going round the counter.
TEST_P(RunnerCycleWrap, ALimitJustBelowTheWrapIsNotJumpedOver)
{
    RunnerFolder folder;
    folder.LinkStandInPlugins();
    const std::string project =
        folder.AssembleProject("spin", "        ORG 8000H\nR: INX\n   BRA R\n        ORG 0FFFCH\n        DW R\n        DW R\n");
    ASSERT_EQ(folder.Run({"--cycles", "1000", "--save-state", folder.At("spin.tvs"), project}).status, 0);
    ASSERT_TRUE(WithTotalCycles(folder.At("spin.tvs"), folder.At("late.tvs"), 4294967286u));

    std::vector<std::string> args = {"--load-state", folder.At("late.tvs"), "--cycles", "4294967295", "--state"};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    args.push_back(project);
    const ProcessResult r = folder.Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "stop"), "\"cycles\"") << r.out;
    EXPECT_LT(std::stoul(Field(r.out, "TotalCycles")), 8u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunnerCycleWrap,
    ::testing::Values(WrapCase{"LimitAlone", {}}, WrapCase{"WithAKey", {"--key", "4294967290:enter:3"}},
                      WrapCase{"WithAKeyAfterTheWrap", {"--key", "4294967295:enter:100"}}),
    [](const ::testing::TestParamInfo<WrapCase>& a_info) { return std::string(a_info.param.name); });

} // namespace
