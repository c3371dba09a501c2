#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/RecordingNotifier.h"
#include "TestFolder.h"
#include "project/HostLog.h"
#include "project/ProjectLoader.h"
#include "project/ProjectSections.h"
#include "project/ProjectTextShare.h"
#include "utility/WholeFile.h"

namespace {

// Turns each view notification into a short word in calls, so a test compares the whole sequence
// with one vector.
class RecordingViews : public IProjectViews {
public:
    void ShowTraceView() override { calls.push_back("trace"); }
    void ListingLoaded(bool a_bRead) override { calls.push_back(a_bRead ? "listing" : "no listing"); }
    void ShowPcLine() override { calls.push_back("pc"); }
    void RefreshAll() override { calls.push_back("refresh"); }
    void WatchSymbolsChanged() override { calls.push_back("watch"); }
    void ProjectLoaded(const std::string& a_strFullPath, const std::string& a_strFolder) override
    {
        calls.push_back("loaded " + a_strFullPath + " in " + a_strFolder);
    }

    std::vector<std::string> calls;
};

// A device's configuration interface that records its LoadConfig calls in a shared log.
struct RecordingConfig {
    ISimIOConfig iface; // first: the interface pointer leads back here
    const char* name;
    std::vector<std::string>* log;

    // Always reports that no further interface exists, and nulls the out pointer when one is
    // given.
    static SimIOBool Query(ISimIOConfig*, SimIOInterfaceId, void** a_out)
    {
        if (a_out != nullptr) *a_out = nullptr;
        return 0;
    }
    // Appends "<name> <path>" to the shared log, so one vector shows both the slot order and the
    // path each device was given.
    static SimIOBool Load(ISimIOConfig* a_self, const char* a_zPath)
    {
        auto* self = reinterpret_cast<RecordingConfig*>(a_self);
        self->log->push_back(std::string(self->name) + " " + a_zPath);
        return 0; // the loader does not use the answer
    }
    static SimIOBool Check(ISimIOConfig*, const char*) { return 1; }
};

const ISimIOConfigVtbl kRecordingConfigVtbl = {&RecordingConfig::Query, &RecordingConfig::Load,
                                               &RecordingConfig::Check};

// A numbered listing line with an address (columns 1-5 number, 10-13 address).
std::string ListingLine(int a_number, const char* a_address, const char* a_rest)
{
    char line[128];
    // An empty a_address pads to four blanks, which gives a numbered line with no address, as the
    // first demo listing line uses.
    std::snprintf(line, sizeof line, " %5d    %-4s %s\n", a_number, a_address, a_rest);
    return line;
}

const std::string kDemoProject =
    "; demo project\n"
    "$[LoadFile]$\n"
    "code.bin 0 38000\n"
    "vectors.bin 0 3FFFC\n"
    "$[ListFile]$\n"
    "demo.lst\n"
    "$[MapFile]$\n"
    "demo.map\n"
    "$[CPUOption]$\n"
    "EXOSC XTAL ; crystal fitted\n"
    "LCDUpdateFreq 30\n";

class ProjectLoaderTest : public testing::Test {
protected:
    ProjectLoaderTest()
    {
        // Slot order is LCD, keyboard, sound, display; DevicesGetTheFullPathInSlotOrder relies on
        // the log following it.
        m_loader.SetDeviceConfigs({&m_lcd.iface, &m_keyboard.iface, &m_sound.iface, &m_display.iface});
        m_project = m_folder.Write("proj/demo.prj", kDemoProject);
        m_folder.Write("proj/code.bin", "\xA9\x42\xEA");
        m_folder.Write("proj/vectors.bin", std::string("\x00\x80\x00\x80", 4)); // reset vector 8000H
        m_folder.Write("proj/demo.lst", ListingLine(1, "", "; demo") + ListingLine(2, "8000", "A9 42    LDA #42H"));
        m_folder.Write("proj/demo.map", "Section CODE:\n8000 BEG_CODE\n8002 END_CODE\nABSOLUTES:\n0080 counter\n");
    }
    // A load changes the process's current folder to the project folder, so the folder in effect
    // before the test is put back here.
    ~ProjectLoaderTest() override { std::filesystem::current_path(m_previousFolder); }

    Chip& GetChip() { return m_machine.GetChip(); }
    std::string Proj(const std::string& a_name) const { return m_folder.At("proj/" + a_name); }

    // Sets a file's last-write time to a_seconds past the epoch.
    static void SetLastWrite(const std::string& a_path, time_t a_seconds)
    {
        const struct timespec times[2] = {{a_seconds, 0}, {a_seconds, 0}};
        // The same time is given for access and modification; AT_FDCWD with flags 0 follows a
        // symbolic link at a_path.
        ASSERT_EQ(utimensat(AT_FDCWD, a_path.c_str(), times, 0), 0) << a_path;
    }

    // Load the demo project and forget what the load itself told the views.
    void LoadDemo()
    {
        ASSERT_TRUE(m_loader.LoadProject(m_project));
        m_views.calls.clear();
        m_configLog.clear();
    }

    // Members are built in declaration order, so this records the current folder before any load
    // can change it.
    const std::filesystem::path m_previousFolder = std::filesystem::current_path();
    TestFolder m_folder;
    std::string m_project;
    Machine m_machine;
    MessageList m_messages;
    RecordingNotifier m_notifier;
    RecordingViews m_views;
    std::vector<std::string> m_configLog;
    // Aggregate initialisation gives the interface the shared function table, then the name and
    // the log every recorder writes to.
    RecordingConfig m_lcd{{&kRecordingConfigVtbl}, "lcd", &m_configLog};
    RecordingConfig m_keyboard{{&kRecordingConfigVtbl}, "keyboard", &m_configLog};
    RecordingConfig m_sound{{&kRecordingConfigVtbl}, "sound", &m_configLog};
    RecordingConfig m_display{{&kRecordingConfigVtbl}, "display", &m_configLog};
    // Declared last so the machine, message list, notifier and views it is bound to already exist
    // when it is built.
    ProjectLoader m_loader{m_machine, m_messages, m_notifier, m_views};
};

TEST_F(ProjectLoaderTest, LoadsTheWholeProject)
{
    // A message left from an earlier load must be gone afterwards, and the cycle count must return
    // to zero, which shows the reset happened.
    m_messages.Add(2, "[LCD]from the last load");
    GetChip().Per.TotalCycles = 1234;

    ASSERT_TRUE(m_loader.LoadProject(m_project));

    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), m_folder.At("proj")));
    EXPECT_EQ(m_messages.Count(), 0u);
    ASSERT_EQ(m_loader.Images().size(), 2u);
    EXPECT_EQ(m_loader.Images()[0].path, Proj("code.bin"));
    EXPECT_EQ(m_loader.Images()[0].offset, 0x38000u);
    EXPECT_EQ(m_loader.Images()[1].path, Proj("vectors.bin"));
    EXPECT_EQ(m_loader.Images()[1].offset, 0x3FFFCu);
    EXPECT_NE(m_loader.Images()[1].lastWriteTime, 0u);
    // Per these expectations, program-image offset 0x38000 appears at chip address 0x8000.
    EXPECT_EQ(GetChip().ChipMemory[0x8000], 0xA9);
    EXPECT_EQ(GetChip().ChipMemory[0x8001], 0x42);
    EXPECT_EQ(GetChip().ChipMemory[0x8002], 0xEA);

    EXPECT_EQ(m_loader.ListingFileName(), Proj("demo.lst"));
    ASSERT_EQ(m_loader.Listing().Count(), 2u);
    EXPECT_EQ(m_loader.Listing().Begin()[1].address, 0x8000);
    EXPECT_EQ(m_loader.SymbolFileName(), Proj("demo.map"));
    int32_t counter = 0;
    EXPECT_TRUE(m_loader.Symbols().Lookup("counter", counter));
    EXPECT_EQ(counter, 0x80);

    EXPECT_EQ(GetChip().Per.ExternalOscillatorKind, 2u);
    EXPECT_EQ(GetChip().Per.LcdUpdateFreq, 30u);

    // Power-on reset: the CPU starts at the reset vector with the cycle counter cleared.
    EXPECT_EQ(GetChip().Cpu.PC, 0x8000);
    EXPECT_EQ(GetChip().Per.TotalCycles, 0u);

    // The views hear of a load in this order: trace view, listing read, PC line, full refresh,
    // then the project's full path and its folder with a trailing slash.
    EXPECT_EQ(m_views.calls, (std::vector<std::string>{"trace", "listing", "pc", "refresh",
                                                       "loaded " + m_project + " in " + m_folder.At("proj/")}));
    EXPECT_TRUE(m_notifier.calls.empty());
}

// The devices read their sections in the order LCD, keyboard, sound, display controller,
// always with the project file's full path, also when the load was given a relative one.
TEST_F(ProjectLoaderTest, DevicesGetTheFullPathInSlotOrder)
{
    std::filesystem::current_path(m_folder.Path());
    // A relative path with ".." in it still reaches the devices and the views as the plain full
    // path m_project.
    ASSERT_TRUE(m_loader.LoadProject("proj/../proj/demo.prj"));
    EXPECT_EQ(m_configLog, (std::vector<std::string>{"lcd " + m_project, "keyboard " + m_project,
                                                     "sound " + m_project, "display " + m_project}));
    EXPECT_EQ(m_loader.Images().size(), 2u) << "the images are found after the folder changed";
    EXPECT_EQ(m_views.calls.back(), "loaded " + m_project + " in " + m_folder.At("proj/"));
}

TEST_F(ProjectLoaderTest, NullDevicesByDefault)
{
    ProjectLoader loader(m_machine, m_messages, m_notifier, m_views);
    // A loader that was never given device configurations loads without calling any of the
    // fixture's recorders.
    EXPECT_TRUE(loader.LoadProject(m_project));
    EXPECT_TRUE(m_configLog.empty());
}

TEST_F(ProjectLoaderTest, WrongDirectoryStopsTheLoad)
{
    LoadDemo();
    m_messages.Add(2, "kept");
    const std::string gone = m_folder.At("gone");

    // The folder does not exist, so the load stops at the folder change with one error box. It
    // clears no messages, calls no view or device, and keeps the two images of the earlier
    // project.
    EXPECT_FALSE(m_loader.LoadProject(gone + "/demo.prj"));

    EXPECT_EQ(m_notifier.calls,
              (std::vector<NotifierCall>{ErrorBox("Wrong directory, can't set directory path as " + gone + ".")}));
    EXPECT_EQ(m_messages.Count(), 1u);
    EXPECT_TRUE(m_views.calls.empty());
    EXPECT_TRUE(m_configLog.empty());
    EXPECT_EQ(m_loader.Images().size(), 2u);
}

// Only the message list is emptied; the previous project stays as it was, without a word.
TEST_F(ProjectLoaderTest, ProjectFileThatCannotBeOpenedChangesNothing)
{
    LoadDemo();
    m_messages.Add(2, "emptied");
    GetChip().Per.TotalCycles = 1234;
    GetChip().Per.LcdUpdateFreq = 99;

    // Unlike a bad folder, this clears the message list and sends "trace" before stopping. The
    // loader's own options keep 30 while the chip keeps the 99 set above, so the options are not
    // copied to the chip again, and there is no reset.
    EXPECT_FALSE(m_loader.LoadProject(Proj("missing.prj")));

    EXPECT_TRUE(m_notifier.calls.empty());
    EXPECT_EQ(m_messages.Count(), 0u);
    EXPECT_EQ(m_views.calls, (std::vector<std::string>{"trace"}));
    EXPECT_TRUE(m_configLog.empty());
    EXPECT_EQ(m_loader.Images().size(), 2u);
    EXPECT_EQ(m_loader.ListingFileName(), Proj("demo.lst"));
    EXPECT_EQ(m_loader.Listing().Count(), 2u);
    EXPECT_EQ(m_loader.Options().LcdUpdateFreq, 30u);
    EXPECT_EQ(GetChip().Per.LcdUpdateFreq, 99u);
    EXPECT_EQ(GetChip().Per.TotalCycles, 1234u) << "no reset";
}

// A project that names no listing or map leaves none of the previous project's behind.
TEST_F(ProjectLoaderTest, NextProjectStartsFromEmptyLists)
{
    LoadDemo();
    const std::string other = m_folder.Write("proj/other.prj", "$[LoadFile]$\ncode.bin 0 38000\n");
    ASSERT_TRUE(m_loader.LoadProject(other));
    EXPECT_EQ(m_loader.Images().size(), 1u);
    EXPECT_EQ(m_loader.ListingFileName(), "");
    EXPECT_EQ(m_loader.Listing().Count(), 0u);
    EXPECT_TRUE(m_loader.Symbols().Symbols().empty());
    // The defaults a project without a CPUOption section gets: oscillator kind 0 and LCD update
    // frequency 15.
    EXPECT_EQ(m_loader.Options().ExternalOscillatorKind, 0u);
    EXPECT_EQ(m_loader.Options().LcdUpdateFreq, 15u);
    EXPECT_FALSE(m_loader.ReloadImageFiles()) << "no listing to read";
}

TEST_F(ProjectLoaderTest, ImageFilesChangedRecordsLaterTimes)
{
    LoadDemo();
    const uint64_t recorded = m_loader.Images()[1].lastWriteTime;
    // lastWriteTime holds nanoseconds; dividing by 10^9 gives whole seconds for utimensat.
    const time_t seconds = time_t(recorded / 1000000000u);
    EXPECT_FALSE(m_loader.ImageFilesChanged());

    // A time 100 seconds earlier than the recorded one does not count as a change and does not
    // replace the recorded time.
    SetLastWrite(Proj("vectors.bin"), seconds - 100); // earlier: no change
    EXPECT_FALSE(m_loader.ImageFilesChanged());
    EXPECT_EQ(m_loader.Images()[1].lastWriteTime, recorded);

    SetLastWrite(Proj("vectors.bin"), seconds + 100);
    EXPECT_TRUE(m_loader.ImageFilesChanged());
    // The newer time is stored back in nanoseconds, (seconds + 100) × 10^9, so the next check sees
    // no change.
    EXPECT_EQ(m_loader.Images()[1].lastWriteTime, uint64_t(seconds + 100) * 1000000000u);
    EXPECT_FALSE(m_loader.ImageFilesChanged()) << "the new time is recorded";

    std::filesystem::remove(Proj("code.bin"));
    // Removing code.bin is neither reported as a change nor sent to the notifier.
    EXPECT_FALSE(m_loader.ImageFilesChanged()) << "a file that is gone counts as unchanged";
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(ProjectLoaderTest, ChangeQuestionNoKeepsTheNewTime)
{
    LoadDemo();
    const time_t seconds = time_t(m_loader.Images()[0].lastWriteTime / 1000000000u);
    m_folder.Write("proj/code.bin", "\xA2\x07");
    SetLastWrite(Proj("code.bin"), seconds + 10);
    m_notifier.answers = {NotifyAnswer::No};

    // The first call asks and returns true even on No. The changed time is recorded anyway, so the
    // second call neither asks nor returns true.
    EXPECT_TRUE(m_loader.WatchImageFiles());
    EXPECT_FALSE(m_loader.WatchImageFiles()) << "asked once until the file changes again";

    const NotifierCall question{"Bin files are changed.  Reload the new files?", "File Changed!",
                                NotifyIcon::Question, NotifyButtons::YesNo};
    EXPECT_EQ(m_notifier.calls, (std::vector<NotifierCall>{question}));
    EXPECT_EQ(GetChip().ChipMemory[0x8000], 0xA9) << "not reloaded";
    EXPECT_TRUE(m_views.calls.empty());

    // Only a still later time asks again, which makes the notifier's second call.
    SetLastWrite(Proj("code.bin"), seconds + 20);
    EXPECT_TRUE(m_loader.WatchImageFiles());
    EXPECT_EQ(m_notifier.calls.size(), 2u);
}

TEST_F(ProjectLoaderTest, ChangeQuestionYesReloadsAndResets)
{
    LoadDemo();
    const time_t seconds = time_t(m_loader.Images()[0].lastWriteTime / 1000000000u);
    m_folder.Write("proj/code.bin", "\xA2\x07");
    SetLastWrite(Proj("code.bin"), seconds + 10);
    GetChip().Per.TotalCycles = 1234;
    m_notifier.answers = {NotifyAnswer::Yes};

    EXPECT_TRUE(m_loader.WatchImageFiles());

    EXPECT_EQ(GetChip().ChipMemory[0x8000], 0xA2);
    EXPECT_EQ(GetChip().ChipMemory[0x8001], 0x07);
    EXPECT_EQ(GetChip().Per.TotalCycles, 0u) << "power-on reset";
    // A reload after Yes sends "watch" in place of "trace" and sends no "loaded", unlike a full
    // load.
    EXPECT_EQ(m_views.calls, (std::vector<std::string>{"watch", "listing", "pc", "refresh"}));
    EXPECT_FALSE(m_loader.WatchImageFiles());
}

TEST_F(ProjectLoaderTest, ReloadReadsImagesSymbolsAndListingAgain)
{
    LoadDemo();
    m_folder.Write("proj/code.bin", "\x60");
    m_folder.Write("proj/demo.map", "ABSOLUTES:\n0090 flags\n");
    m_folder.Write("proj/demo.lst", ListingLine(1, "8000", "60    RTS"));

    // The reload reads code.bin, the map and the listing again. The views hear only "watch" and
    // "listing": there is no PC line, no refresh and, unlike the Yes answer, no reset.
    EXPECT_TRUE(m_loader.ReloadImageFiles());

    EXPECT_EQ(GetChip().ChipMemory[0x8000], 0x60);
    int32_t value = 0;
    EXPECT_FALSE(m_loader.Symbols().Lookup("counter", value));
    EXPECT_TRUE(m_loader.Symbols().Lookup("flags", value));
    EXPECT_EQ(m_loader.Listing().Count(), 1u);
    EXPECT_EQ(m_views.calls, (std::vector<std::string>{"watch", "listing"}));

    std::filesystem::remove(Proj("demo.lst"));
    // With the listing gone, ReloadImageFiles passes on the listing reader's false.
    EXPECT_FALSE(m_loader.ReloadImageFiles()) << "what the listing reader returned";
}

// The first image that fails ends the reload: the images after it, the symbols and the
// listing stay as they were.
TEST_F(ProjectLoaderTest, ReloadStopsAtTheFirstFailure)
{
    m_folder.Write("proj/demo.prj",
                   "$[LoadFile]$\ncode.bin 0 38000\nbank.bin 0 3C000\nvectors.bin 0 3FFFC\n"
                   "$[MapFile]$\ndemo.map\n$[ListFile]$\ndemo.lst\n");
    m_folder.Write("proj/bank.bin", "\x11");
    LoadDemo();
    ASSERT_EQ(m_loader.Images().size(), 3u);
    m_folder.Write("proj/code.bin", "\x60");
    m_folder.Write("proj/vectors.bin", std::string("\x34\x12\x00\x80", 4));
    m_folder.Write("proj/demo.map", "ABSOLUTES:\n0090 flags\n");
    // bank.bin sits between code.bin and vectors.bin, so its absence splits the reload.
    std::filesystem::remove(Proj("bank.bin"));

    EXPECT_FALSE(m_loader.ReloadImageFiles());

    EXPECT_EQ(GetChip().ChipMemory[0x8000], 0x60) << "the image before the failure is loaded";
    // 0x00 is the first byte of the old vectors.bin, so the rewritten file starting with 0x34 was
    // not read.
    EXPECT_EQ(GetChip().ChipMemory[0xFFFC], 0x00) << "the image after it is not";
    int32_t value = 0;
    EXPECT_TRUE(m_loader.Symbols().Lookup("counter", value));
    EXPECT_TRUE(m_views.calls.empty());
}

// A file that cannot be read as the file it is named as: a FIFO no one writes (whose
// blocking open would wait for ever), an endless device, or a 40 GB file that takes no
// room on disk.
enum class BadFile { Fifo, DevZero, HugeSparse };

// Returns a_path so a caller can build the file and take its name in one expression.
std::string MakeBadFile(const std::string& a_path, BadFile a_kind)
{
    switch (a_kind) {
    case BadFile::Fifo:
        EXPECT_EQ(::mkfifo(a_path.c_str(), 0600), 0);
        break;
    case BadFile::DevZero:
        std::filesystem::create_symlink("/dev/zero", a_path);
        break;
    case BadFile::HugeSparse: {
        const int fd = ::open(a_path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        // 40 << 30 is 42,949,672,960 bytes; ftruncate extends the empty file to that size without
        // writing data.
        EXPECT_EQ(::ftruncate(fd, off_t(40) << 30), 0);
        ::close(fd);
        break;
    }
    }
    return a_path;
}

std::string BadFileName(BadFile a_kind)
{
    switch (a_kind) {
    case BadFile::Fifo: return "fifo";
    case BadFile::DevZero: return "zero";
    case BadFile::HugeSparse: return "huge";
    }
    // Reached for no listed enumerator; it only gives every path through the function a return.
    return {};
}

// The load report's one entry for a refused file.
std::string Refusal(const std::string& a_path, BadFile a_kind, uint64_t a_limit)
{
    if (a_kind == BadFile::HugeSparse)
        return a_path + " is larger than the limit of " + std::to_string(a_limit) + " bytes: it was not read.";
    return a_path + " is not a regular file: it was not read.";
}

struct EntryKind {
    const char* section; // the project's section that names the file
    const char* suffix;  // what follows the name on its line
    uint64_t limit;
};

TEST_F(ProjectLoaderTest, AFileThatIsNoRegularFileOrTooLargeIsRefusedWithAMessage)
{
    // LoadFile lines need an offset pair after the name; listing and map lines take the name
    // alone. Each kind carries the limit its refusal message quotes.
    const EntryKind kinds[] = {
        {"$[LoadFile]$", " 0 0", PROGRAM_IMAGE_SIZE},
        {"$[ListFile]$", "", LISTING_FILE_LIMIT},
        {"$[MapFile]$", "", MAP_FILE_LIMIT},
    };
    for (BadFile bad : {BadFile::Fifo, BadFile::DevZero, BadFile::HugeSparse}) {
        for (const EntryKind& kind : kinds) {
            // The kind's index in kinds keeps the nine files apart, for example "fifo0", "fifo1",
            // "huge2".
            const std::string name = BadFileName(bad) + std::to_string(&kind - kinds);
            const std::string path = MakeBadFile(Proj(name), bad);
            const std::string project =
                m_folder.Write("proj/bad.prj", std::string(kind.section) + "\n" + name + kind.suffix + "\n");
            // A refused entry does not fail the load. Each load clears the list, so exactly the
            // one refusal from this load remains.
            ASSERT_TRUE(m_loader.LoadProject(project)) << path;
            const std::vector<MessageEntry> expected = {{SIMIO_LOG_ERROR, Refusal(path, bad, kind.limit)}};
            EXPECT_EQ(m_messages.Entries(), expected) << path;
            EXPECT_TRUE(m_messages.AnyProblem());
        }
    }
    // After the last load the listing and map were refused, so neither list holds anything.
    EXPECT_EQ(m_loader.Listing().Count(), 0u);
    EXPECT_TRUE(m_loader.Symbols().Symbols().empty());
}

TEST_F(ProjectLoaderTest, AProjectFileThatIsNoRegularFileOrTooLargeLoadsNothing)
{
    LoadDemo();
    for (BadFile bad : {BadFile::Fifo, BadFile::DevZero, BadFile::HugeSparse}) {
        const std::string path = MakeBadFile(Proj(BadFileName(bad) + ".prj"), bad);
        // When the project file itself is refused, the load returns false with one error message
        // that quotes PROJECT_FILE_LIMIT, and the earlier project and devices stay untouched.
        EXPECT_FALSE(m_loader.LoadProject(path)) << path;
        const std::vector<MessageEntry> expected = {{SIMIO_LOG_ERROR, Refusal(path, bad, PROJECT_FILE_LIMIT)}};
        EXPECT_EQ(m_messages.Entries(), expected) << path;
        // The project before stays.
        EXPECT_EQ(m_loader.Images().size(), 2u);
        EXPECT_TRUE(m_configLog.empty());
    }
}

TEST_F(ProjectLoaderTest, AnImageLargerThanTheRoomBehindItsOffsetLoadsWhatFits)
{
    std::string image(0x10, '\x11');
    image += std::string(0x10, '\x22');
    m_folder.Write("proj/tail.bin", image);
    // 0x20 bytes at 0x3FFF0: the first 0x10 bytes (0x11) end at 0x3FFFF, and the 0x22 half has no
    // room.
    ASSERT_TRUE(m_loader.LoadProject(m_folder.Write("proj/tail.prj", "$[LoadFile]$\ntail.bin 0 3FFF0\n")));
    EXPECT_EQ(m_messages.Count(), 0u);
    // The last image byte holds 0x11 and no message is added, so the excess is dropped without a
    // word.
    EXPECT_EQ(GetChip().ProgramImage[0x3FFFF], 0x11);
    EXPECT_EQ(GetChip().ChipMemory[0xFFF0], 0x11);
}

TEST_F(ProjectLoaderTest, ALargeProjectFileLoads)
{
    // Many comment lines and many sections the host does not know, then its own.
    std::string text;
    text.reserve(size_t(24) << 20);
    // Each filler line is 2 + 96 + 1 = 99 bytes. The loop stops at the first size of at least 20
    // MiB (20,971,520 bytes), and the 24 MiB reserve keeps it from reallocating.
    const std::string filler = "; " + std::string(96, 'x') + "\n";
    while (text.size() < (size_t(20) << 20)) text += filler;
    text += kDemoProject;
    ASSERT_TRUE(m_loader.LoadProject(m_folder.Write("proj/large.prj", text)));
    EXPECT_EQ(m_loader.Images().size(), 2u);
    EXPECT_EQ(m_loader.Options().LcdUpdateFreq, 30u);
    EXPECT_EQ(m_messages.Count(), 0u);
}

// A device that reads its section as the devices do, through the host it was given.
struct SectionReadingConfig {
    ISimIOConfig iface; // first: the interface pointer leads back here
    ISimIOLog* host;
    std::string entries;

    static SimIOBool Query(ISimIOConfig*, SimIOInterfaceId, void** a_out)
    {
        if (a_out != nullptr) *a_out = nullptr;
        return 0;
    }
    // Returns 0 when the reader cannot open the path; otherwise it collects every "$[Dev]$" entry,
    // one per line.
    static SimIOBool Load(ISimIOConfig* a_self, const char* a_zPath)
    {
        auto* self = reinterpret_cast<SectionReadingConfig*>(a_self);
        ProjectSectionReader reader;
        if (!reader.Open(a_zPath, self->host)) return 0;
        while (reader.FindSection("$[Dev]$")) {
            for (std::string line; reader.NextEntry(line);) self->entries += line + "\n";
        }
        return 1;
    }
    static SimIOBool Check(ISimIOConfig*, const char*) { return 1; }
};

const ISimIOConfigVtbl kSectionReadingVtbl = {&SectionReadingConfig::Query, &SectionReadingConfig::Load,
                                              &SectionReadingConfig::Check};

TEST_F(ProjectLoaderTest, TheDevicesReadTheTextTheLoadReadOnce)
{
    ProjectTextShare share;
    // The share and the host log point at each other, so the log is handed to the share only after
    // the host exists.
    HostLog host(m_messages, nullptr, share.Interface());
    share.SetLog(host.Interface());
    SectionReadingConfig device{{&kSectionReadingVtbl}, host.Interface(), {}};
    m_loader.SetProjectTextShare(&share);

    // A device before it rewrites the project file: a device reading the file again
    // would see that; it sees what the load read.
    struct Rewriter {
        ISimIOConfig iface;
        static SimIOBool Load(ISimIOConfig*, const char* a_zPath)
        {
            std::ofstream(a_zPath, std::ios::binary) << "$[Dev]$\nrewritten\n";
            return 1;
        }
    };
    static const ISimIOConfigVtbl kRewriterVtbl = {&SectionReadingConfig::Query, &Rewriter::Load,
                                                   &SectionReadingConfig::Check};
    Rewriter rewriter{{&kRewriterVtbl}};
    // The rewriter takes the first slot so it writes the file before the section reader in the
    // second slot reads it; the two null slots are passed over.
    m_loader.SetDeviceConfigs({&rewriter.iface, &device.iface, nullptr, nullptr});
    const std::string project = m_folder.Write("proj/dev.prj", "$[Dev]$\nread by the load\n");
    ASSERT_TRUE(m_loader.LoadProject(project));
    EXPECT_EQ(device.entries, "read by the load\n");

    // After the load the host holds no text: a device reads the file itself.
    device.entries.clear();
    // Outside a load nothing is published, so the same device now opens the file and sees the
    // rewritten text.
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(&device.iface, LoadConfig, project.c_str())));
    EXPECT_EQ(device.entries, "rewritten\n");
}

} // namespace
