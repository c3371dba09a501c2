// The debugger ended from outside: SIGTERM, SIGINT or SIGHUP take the normal exit path
// (settings saved, plug-ins shut down so that the WAV recording gets its sizes, template
// copy deleted), and the settings lock held by another process cannot keep it from
// ending. The project sits in a folder whose name is not valid UTF-8, opened from the
// command line byte for byte.
//
// The child runs on the virtual display the tests run on (DISPLAY, as under xvfb-run),
// or on Qt's offscreen platform where there is none.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/tests/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

const char* const SPIN = R"(
        ORG 8000H
Reset:  LDX #0FFH
        TXS
Spin:   INX
        BRA Spin
        ORG 0FFFCH
        DW Reset
        DW Reset
)";

// A folder name that is not valid UTF-8 (Latin-1 "ä" and a lone 0xFF).
const std::string ODD_FOLDER = "proj\xE4\xFF";

uint32_t Le32(const std::string& a_bytes, size_t a_at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(a_bytes[a_at + size_t(i)]);
    return v;
}

bool WaitFor(const std::function<bool()>& a_done, const ChildProcess& a_child)
{
    // A generous limit, only so that a broken program cannot hang the suite.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < limit && !HasEnded(a_child)) {
        if (a_done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> TemplateCopies(const std::string& a_folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(a_folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("HTM", 0) == 0) names.push_back(name);
    }
    return names;
}

// Counts the times the settings file in a folder is put in place: renamed over (a whole
// replacement) or written and closed directly.
class SettingsWrites {
public:
    explicit SettingsWrites(const std::string& a_folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(m_fd >= 0 ? inotify_add_watch(m_fd, a_folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) : -1)
    {
    }
    ~SettingsWrites()
    {
        if (m_fd >= 0) close(m_fd);
    }
    bool Watching() const { return m_watch >= 0; }
    int Count()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got <= 0) return m_count;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name) == "settings.reg") ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_watch;
    int m_count = 0;
};

class DebuggerExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        LinkBuiltPlugins(folder, {});
        fs::create_directory(folder.At(ODD_FOLDER));
        project = folder.AssembleProject(ODD_FOLDER + "/spin", SPIN);
        // The project's files by their names in its own folder, and a recording.
        std::ofstream(project) << "$[LoadFile]$\nspin.bin 0 38000\n$[ListFile]$\nspin.lst\n$[MapFile]$\nspin.map\n"
                                  "$[Aurix30]$\nwav=sound.wav\n";
        wav = folder.At(ODD_FOLDER + "/sound.wav");
        fs::create_directories(config);
        fs::create_directories(cache);
    }

    // The debugger on the project, running it from the start (the Run command).
    ChildProcess Start()
    {
        const char* display = std::getenv("DISPLAY");
        const bool x = display != nullptr && *display != '\0';
        return StartProcess(TEVRIN_PATH, {project}, folder.Path(),
                            {"TEVRIN_PROGRAM_FOLDER=" + folder.Plugins(), "XDG_CONFIG_HOME=" + config,
                             "XDG_CACHE_HOME=" + cache, "TEVRIN_COMMANDS=32773",
                             std::string("QT_QPA_PLATFORM=") + (x ? "xcb" : "offscreen")});
    }
    // Started, with the recording under way.
    bool Recording(const ChildProcess& a_child)
    {
        std::error_code error;
        return WaitFor([&] { return fs::file_size(wav, error) > 4096 && !error; }, a_child);
    }
    std::string Settings() const { return ReadWholeFile(config + "/torvane/settings.reg"); }

    RunnerFolder folder;
    std::string project;
    std::string wav;
    std::string config = folder.At("config");
    std::string cache = folder.At("cache");
};

struct SignalCase {
    int signal;
    const char* name;
};

class DebuggerSignal : public DebuggerExit, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(DebuggerSignal, EndsThroughTheExitPath)
{
    ChildProcess child = Start();
    const bool recording = Recording(child);
    if (recording) kill(child.pid, GetParam().signal);
    const ProcessResult r = WaitProcess(child);
    ASSERT_TRUE(recording) << r.err;
    EXPECT_EQ(r.status, 0) << r.err;

    // The settings were saved, with the project whose path is not UTF-8 as the recent one.
    const std::string settings = Settings();
    EXPECT_NE(settings.find("[software\\torvane\\Tevrin\\MainW]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"PATH00\"=\"" + project + "\""), std::string::npos) << settings;

    // The recording was closed: both sizes of the header fit the file.
    const std::string bytes = ReadWholeFile(wav);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44);
    EXPECT_GT(Le32(bytes, 40), 0u);

    // No template copy was left behind.
    EXPECT_TRUE(TemplateCopies(folder.Plugins()).empty());
    EXPECT_TRUE(!fs::exists(cache + "/tevrin") || TemplateCopies(cache + "/tevrin").empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, DebuggerSignal,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const ::testing::TestParamInfo<SignalCase>& a_info) { return std::string(a_info.param.name); });

TEST_F(DebuggerExit, AQuitWritesTheSettingsOfTheProgramAndThePlugInsAsOneChange)
{
    for (const char* plugin : {"/Lumsel.dll", "/QV5820.dll"})
        if (!fs::exists(PROGRAM_FOLDER + std::string(plugin))) GTEST_SKIP() << plugin << " is not built";
    ChildProcess child = Start();
    const bool recording = Recording(child);
    fs::create_directories(config + "/torvane");
    SettingsWrites writes(config + "/torvane");
    ASSERT_TRUE(writes.Watching());
    if (recording) kill(child.pid, SIGTERM);
    const ProcessResult r = WaitProcess(child);
    ASSERT_TRUE(recording) << r.err;
    EXPECT_EQ(r.status, 0) << r.err;

    EXPECT_EQ(writes.Count(), 1);
    // Nothing was lost: the window's, the LCD's and the display controller's values.
    const std::string settings = Settings();
    for (const char* key : {"[software\\torvane\\Tevrin\\MainW]", "[software\\torvane\\GLIMRA]",
                            "[software\\torvane\\Vantor]"})
        EXPECT_NE(settings.find(key), std::string::npos) << key << "\n" << settings;
    EXPECT_NE(settings.find("\"PATH00\"=\"" + project + "\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"ColorNumber\"="), std::string::npos) << settings;
}

TEST_F(DebuggerExit, TheSettingsLockHeldElsewhereDoesNotHoldUpTheEnd)
{
    ChildProcess child = Start();
    const bool recording = Recording(child);
    // Another program holds the lock of the settings store (its lock file) and keeps it.
    fs::create_directories(config + "/torvane");
    const int fd = open((config + "/torvane/settings.reg.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    if (recording) kill(child.pid, SIGTERM);
    const ProcessResult r = WaitProcess(child);
    close(fd);
    ASSERT_TRUE(recording) << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    // Given up as any saving fault: nothing saved, nothing left over, the rest done.
    EXPECT_EQ(Settings().find("[software\\torvane\\Tevrin\\MainW]"), std::string::npos);
    EXPECT_TRUE(TemplateCopies(folder.Plugins()).empty());
    const std::string bytes = ReadWholeFile(wav);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44);
}

TEST_F(DebuggerExit, AStaleTemplateCopyGoesAtStartUpAndARunningOnesStays)
{
    // A copy of a process that was killed (SIGKILL: no chance to clean up) and one of a
    // process that still runs (this test).
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string stale = "HTM" + std::to_string(ended) + "-k1lled";
    const std::string running = "HTM" + std::to_string(getpid()) + "-runs01";
    std::ofstream(folder.Plugins() + "/" + stale) << "old copy";
    std::ofstream(folder.Plugins() + "/" + running) << "a running copy";

    // The start removes the stale copy and keeps the running one's; killed outright, the
    // debugger leaves its own copy behind.
    ChildProcess child = Start();
    const bool recording = Recording(child);
    if (recording) kill(child.pid, SIGKILL);
    WaitProcess(child);
    ASSERT_TRUE(recording);
    const std::vector<std::string> left = TemplateCopies(folder.Plugins());
    const std::string killed = "HTM" + std::to_string(child.pid) + "-";
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), running), 1);
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [&](const std::string& a) { return a.rfind(killed, 0) == 0; }),
              1);

    // The next start removes the killed one's copy; its own goes at its end.
    fs::remove(wav);
    ChildProcess next = Start();
    const bool again = Recording(next);
    if (again) kill(next.pid, SIGTERM);
    const ProcessResult r = WaitProcess(next);
    ASSERT_TRUE(again) << r.err;
    EXPECT_EQ(TemplateCopies(folder.Plugins()), std::vector<std::string>{running});
}

} // namespace
