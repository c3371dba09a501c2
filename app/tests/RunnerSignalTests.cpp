// tevrin-run stopped from outside: SIGINT (Ctrl-C) or SIGTERM during a long run on the
// demo ends the run, not the program, and every output asked for is still written.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tests/RunnerProcess.h"

namespace {

// Waits until the trace a_path is being written (it grows under a temporary name beside
// its own until the run ends), or the child has ended, or (only so that a broken runner
// cannot hang the suite) a generous limit has passed.
bool WaitForGrowth(const std::string& a_path, const ChildProcess& a_child)
{
    namespace fs = std::filesystem;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    const fs::path path(a_path);
    std::error_code error;
    while (std::chrono::steady_clock::now() < limit && !HasEnded(a_child)) {
        for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
            if (entry.path().filename().string().rfind(path.filename().string(), 0) == 0 &&
                entry.file_size(error) > 0 && !error)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct SignalCase {
    int signal;
    const char* name;
};

class RunnerSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(RunnerSignal, EndsTheRunAndStillWritesEveryOutput)
{
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"Lumsel.dll", "QV5820.dll"})) GTEST_SKIP() << "LCD or display controller not built";
    // Paced to real time with the largest cycle count: the run would last for hours.
    ChildProcess child = folder.Start({"--realtime", "--cycles", "4294967295", "--trace", folder.At("run.trace"),
                                       "--lcd", folder.At("lcd.png"), "--qv", folder.At("qv.png"), "--report",
                                       folder.At("options.htm"), "--mem", "1800H:1801H", "--state", DEMO_PROJECT});
    // The trace grows only while the program runs.
    const bool running = WaitForGrowth(folder.At("run.trace"), child);
    if (running) kill(child.pid, GetParam().signal);
    const ProcessResult r = WaitProcess(child);
    ASSERT_TRUE(running) << r.err;

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Field(r.out, "stop"), "\"error\"");
    EXPECT_EQ(Field(r.out, "error"), "\"The run was interrupted.\"");
    EXPECT_NE(r.err.find("The run was interrupted."), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("1800H: ", 0), 0u) << r.out;
    EXPECT_NE(Field(r.out, "TotalCycles"), "4294967295");
    for (const char* output : {"lcd.png", "qv.png", "options.htm", "run.trace"})
        EXPECT_GT(std::filesystem::file_size(folder.At(output)), 0u) << output;
}

INSTANTIATE_TEST_SUITE_P(Signals, RunnerSignal,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGTERM, "SIGTERM"}),
                         [](const ::testing::TestParamInfo<SignalCase>& a_info) { return std::string(a_info.param.name); });

} // namespace
