// Saving the template copy at start-up: loading ZqData.dll from the program's folder, the
// unique "HTM" file, the fall-back to the cache folder for a read-only program folder, and
// deleting the copy at exit.
#include <dlfcn.h>
#include <grp.h>
#include <math.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/SharedLibrary.h"
#include "report/ReportFolder.h"
#include "report/ReportTemplate.h"
#include "report/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // Keeps the old value before changing it so the destructor can restore it; a null a_zValue
    // removes the variable for as long as the object lives.
    ScopedEnvironment(const char* a_zName, const char* a_zValue) : m_name(a_zName)
    {
        // An optional rather than a plain string, so that a variable that was unset (which the
        // destructor must unset again) is told apart from one set to an empty value.
        if (const char* old = std::getenv(a_zName)) m_old = old;
        if (a_zValue != nullptr) {
            setenv(a_zName, a_zValue, 1);
        } else {
            unsetenv(a_zName);
        }
    }
    ~ScopedEnvironment()
    {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Lists the bare names, not full paths, of every entry directly inside a_folder, files and folders
// alike, in the order the directory iterator gives them; callers sort the list or compare it
// against a one-element list.
std::vector<std::string> FilesIn(const std::string& a_folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(a_folder)) names.push_back(entry.path().filename().string());
    return names;
}

class ReportTemplateTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: root first, then program and cache inside it, then
    // cacheHome points XDG_CACHE_HOME at cache before any test body runs. Destruction runs in
    // reverse, so the variable is restored before the folder is removed.
    TempFolder root;
    // The trailing slash matters: ReportOutputFolder returns this string exactly, slash included,
    // and the tests build file paths by appending names to it.
    std::string program = root.At("program") + "/";
    std::string cache = root.At("cache");
    ScopedEnvironment cacheHome{"XDG_CACHE_HOME", cache.c_str()};
    // The bytes every saved copy must match; SetUp fails the test when they cannot be read.
    std::string templateBytes = ReadBytes(RK4410_TEMPLATE_SOURCE);

    void SetUp() override
    {
        fs::create_directories(program);
        fs::create_directories(cache);
        ASSERT_FALSE(templateBytes.empty());
    }
    void InstallLibrary(const std::string& a_from = ZQDATA_LIBRARY_PATH)
    {
        // SaveReportTemplate loads the library from the program folder under the name ZqData.dll;
        // a_from lets a test install some other library under that name.
        fs::copy_file(a_from, program + "ZqData.dll");
    }
};

TEST_F(ReportTemplateTest, TemplateNameIsTheModelFollowedByHtm)
{
    EXPECT_EQ(TemplateNameOf("RK4410"), "RK4410_HTM");
}

TEST_F(ReportTemplateTest, SavesIntoTheWritableProgramFolder)
{
    InstallLibrary();
    std::string path = SaveReportTemplate("RK4410", program);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(program).parent_path());
    // The name is HTM, a decimal process id, a dash and six characters, for example
    // HTM4711-a8Xk2Q.
    EXPECT_THAT(fs::path(path).filename().string(), ::testing::MatchesRegex("HTM[0-9]+-......"));
    EXPECT_EQ(ReadBytes(path), templateBytes);
    // The library was used for the one call and released.
    EXPECT_FALSE(SharedLibrary::IsLoaded(program + "ZqData.dll"));
    // With a writable program folder, nothing is written to the cache folder.
    EXPECT_TRUE(FilesIn(cache).empty());

    // A second copy gets a name of its own.
    std::string second = SaveReportTemplate("RK4410", program);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, path);
    DeleteReportTemplate(second);
    DeleteReportTemplate(path);
}

// The id of a process that has ended and been reaped.
pid_t EndedProcess()
{
    // The child exits at once and waitpid reaps it, so the returned id no longer names a running
    // process.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(ReportTemplateTest, TheNameOfACopyCarriesItsProcess)
{
    // The digits between HTM and the dash are the owner; 0 means the name is not a copy's.
    EXPECT_EQ(TemplateCopyOwner("HTM4711-a8Xk2Q"), 4711);
    EXPECT_EQ(TemplateCopyOwner("HTM1-abcdef"), 1);
    // Each is rejected: no dash, no digits, five or seven characters after the dash, an
    // underscore, a letter among the digits, a dot among the six characters, a wrong prefix, a
    // number too long, or an empty name.
    for (const char* other : {"HTMa8Xk2Q", "HTM-abcdef", "HTM12-abcde", "HTM12-abcdefg", "HTM12_abcdef",
                              "HTMx2-abcdef", "HTM12-abc.ef", "XTM12-abcdef", "HTM123456789012-abcdef", ""})
        EXPECT_EQ(TemplateCopyOwner(other), 0) << other;
}

TEST_F(ReportTemplateTest, StartUpRemovesOnlyTheCopiesOfEndedProcesses)
{
    InstallLibrary();
    // Its process has been reaped, so this is the only copy start-up should remove.
    const std::string ended = "HTM" + std::to_string(EndedProcess()) + "-k1lled";
    // The test process's parent is still running, so its copy stays; so does this process's own
    // copy on the next line.
    const std::string running = "HTM" + std::to_string(getppid()) + "-runs01";
    const std::string own = "HTM" + std::to_string(getpid()) + "-mine01";
    // No process id in the name, so TemplateCopyOwner gives 0 and the file is left alone.
    const std::string oldStyle = "HTMa8Xk2Q";
    for (const std::string& name : {ended, running, own, oldStyle}) std::ofstream(program + name) << "copy";
    // A folder whose name matches an ended process also stays: only files are removed.
    const std::string endedFolder = "HTM" + std::to_string(EndedProcess()) + "-folder";
    fs::create_directory(program + endedFolder);

    std::string path = SaveReportTemplate("RK4410", program);
    ASSERT_FALSE(path.empty());
    std::vector<std::string> left = FilesIn(program);
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {running, own, oldStyle, endedFolder, "ZqData.dll",
                                         fs::path(path).filename().string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // The new copy carries this process's id, so a later start-up leaves it alone while this
    // process runs.
    EXPECT_EQ(TemplateCopyOwner(fs::path(path).filename().string()), getpid());
    DeleteReportTemplate(path);
}

TEST_F(ReportTemplateTest, CopyIsDeletedAtExit)
{
    InstallLibrary();
    std::string path = SaveReportTemplate("RK4410", program);
    ASSERT_TRUE(fs::exists(path));
    DeleteReportTemplate(path);
    // DeleteReportTemplate clears the caller's string, which is why the second call below receives
    // an empty path.
    EXPECT_EQ(path, "");
    EXPECT_EQ(FilesIn(program), std::vector<std::string>{"ZqData.dll"});
    DeleteReportTemplate(path); // nothing saved: nothing to do
}

TEST_F(ReportTemplateTest, MissingLibraryMakesNoFile)
{
    EXPECT_EQ(SaveReportTemplate("RK4410", program), "");
    // An empty program folder fails the same way and creates nothing in either folder.
    EXPECT_EQ(SaveReportTemplate("RK4410", ""), "");
    EXPECT_TRUE(FilesIn(program).empty());
    EXPECT_TRUE(FilesIn(cache).empty());
}

TEST_F(ReportTemplateTest, LibraryWithoutTheExportMakesNoFile)
{
    // Any loadable library without SaveHtmlFile will do: the maths library this test uses.
    Dl_info info{};
    // dladdr maps the address of cbrt to the file that holds it; that file's path becomes the
    // library to copy.
    double (*cubeRoot)(double) = &::cbrt;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(cubeRoot), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    InstallLibrary(info.dli_fname);
    EXPECT_EQ(SaveReportTemplate("RK4410", program), "");
    EXPECT_EQ(FilesIn(program), std::vector<std::string>{"ZqData.dll"});
}

TEST_F(ReportTemplateTest, UnknownModelLeavesNoFileBehind)
{
    InstallLibrary();
    // There is no RK9999_HTM resource, so the save fails and no half-made file stays in the
    // folder.
    EXPECT_EQ(SaveReportTemplate("RK9999", program), "");
    EXPECT_EQ(FilesIn(program), std::vector<std::string>{"ZqData.dll"});
}

TEST_F(ReportTemplateTest, OutputFolderIsTheWritableProgramFolder)
{
    EXPECT_EQ(ReportOutputFolder(program), program);
    // A folder given without the trailing slash comes back with one.
    EXPECT_EQ(ReportOutputFolder(root.At("program")), program);
}

TEST_F(ReportTemplateTest, CacheFolderFollowsXdgCacheHome)
{
    // Asking for the cache folder also creates it, as the next check shows.
    EXPECT_EQ(ReportCacheFolder(), cache + "/tevrin/");
    EXPECT_TRUE(fs::is_directory(cache + "/tevrin"));
    // A folder that does not exist cannot be written to, so the output folder falls back to the
    // cache folder.
    EXPECT_EQ(ReportOutputFolder(root.At("no-such-folder")), cache + "/tevrin/");
}

TEST_F(ReportTemplateTest, CacheFolderDefaultsToHomeDotCache)
{
    const std::string home = root.At("home");
    fs::create_directories(home);
    ScopedEnvironment homeVariable("HOME", home.c_str());
    {
        ScopedEnvironment unset("XDG_CACHE_HOME", nullptr);
        EXPECT_EQ(ReportCacheFolder(), home + "/.cache/tevrin/");
    }
    // A relative XDG_CACHE_HOME is treated the same as an unset one, so the answer stays under
    // HOME.
    ScopedEnvironment relative("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(ReportCacheFolder(), home + "/.cache/tevrin/");
    EXPECT_TRUE(fs::is_directory(home + "/.cache/tevrin"));
}

// An installed program's folder is read-only; root may write anywhere, so the scenario
// runs in a child process that gives up root first when it has it.
TEST_F(ReportTemplateTest, ReadOnlyProgramFolderFallsBackToTheCacheFolder)
{
    constexpr uid_t NOBODY = 65534;
    constexpr int NO_PRIVILEGE_DROP = 77;
    InstallLibrary();
    // Others must be able to read and enter the root folder, so that the child, running as another
    // user, can reach program and cache.
    fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    // No write bit for anyone: once the child is no longer root, it cannot create the copy here.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Fully open, so the child can create the tevrin folder inside it.
    fs::permissions(cache, fs::perms::all);

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // The supplementary groups and the group are changed before the user, because after setuid
        // the process may no longer change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(NO_PRIVILEGE_DROP);
        const std::string answer =
            SaveReportTemplate("RK4410", program) + "\n" + ReportOutputFolder(program) + "\n";
        // A short write exits with 1, so the parent's status check fails instead of parsing a
        // partial answer.
        const bool sent = write(pipeFds[1], answer.data(), answer.size()) == ssize_t(answer.size());
        _exit(sent ? 0 : 1);
    }
    // Closing the parent's write end lets the read loop below see end of file once the child
    // exits; with that end open, the loop would block forever.
    close(pipeFds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // When the child could not leave root, the scenario cannot be staged here, so the test is
    // skipped rather than failed.
    if (WEXITSTATUS(status) == NO_PRIVILEGE_DROP) GTEST_SKIP() << "cannot leave root here";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const size_t firstEnd = answer.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    std::string path = answer.substr(0, firstEnd);
    // The length leaves out the final newline: for an answer "P\nF\n" of size 4, firstEnd is 1, so
    // the substring starts at 2 with length 4-1-2 = 1, giving "F".
    const std::string outputFolder = answer.substr(firstEnd + 1, answer.size() - firstEnd - 2);

    EXPECT_EQ(outputFolder, cache + "/tevrin/");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(cache + "/tevrin"));
    EXPECT_THAT(fs::path(path).filename().string(), ::testing::MatchesRegex("HTM[0-9]+-......"));
    EXPECT_EQ(ReadBytes(path), templateBytes);
    // The read-only program folder still holds only the library.
    EXPECT_EQ(FilesIn(program), std::vector<std::string>{"ZqData.dll"});

    DeleteReportTemplate(path);
    EXPECT_TRUE(FilesIn(cache + "/tevrin").empty());
}
} // namespace
