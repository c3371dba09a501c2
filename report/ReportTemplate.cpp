#include "report/ReportTemplate.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/SharedLibrary.h"
#include "project/VersionInfo.h"
#include "report/ReportFolder.h"
#include "report/templates/SaveHtmlFile.h"
#include "utility/PathHelpers.h"

namespace {

// Creates an empty file with a unique name in a_folder (ending in '/'); its path, or the
// empty text.
std::string MakeUniqueFile(const std::string& a_folder)
{
    if (a_folder.empty()) return std::string();
    const std::string pattern = a_folder + TEMPLATE_COPY_PREFIX + std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return std::string();
    close(fd);
    return std::string(name.data());
}

// The process id a template copy's name carries ("HTM" digits "-" six characters), or
// 0 when a_name is not such a name.
pid_t CopyOwner(std::string_view a_name)
{
    const std::string_view prefix = TEMPLATE_COPY_PREFIX;
    if (a_name.size() < prefix.size() + 1 + 1 + 6 || a_name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view rest = a_name.substr(prefix.size());
    const size_t dash = rest.size() - 7;
    if (rest[dash] != '-') return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 99999999) return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    for (size_t i = dash + 1; i < rest.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return 0;
    }
    return pid;
}

// Whether no process a_pid runs (as far as this process can see).
bool ProcessIsGone(pid_t a_pid)
{
    return kill(a_pid, 0) != 0 && errno == ESRCH;
}

} // namespace

namespace {

// Copies that earlier processes could not delete (killed without a chance to clean up)
// go first, from the folder the new copy is made in.
std::string MakeCopyIn(const std::string& a_folder)
{
    RemoveStaleTemplateCopies(a_folder);
    return MakeUniqueFile(a_folder);
}

} // namespace

pid_t TemplateCopyOwner(std::string_view a_name)
{
    return CopyOwner(a_name);
}

void RemoveStaleTemplateCopies(const std::string& a_folder)
{
    if (a_folder.empty()) return;
    DIR* dir = opendir(a_folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(dir)) {
        const pid_t owner = CopyOwner(entry->d_name);
        if (owner > 0 && owner != self && ProcessIsGone(owner)) stale.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::string folder = a_folder;
    SetTrailingBackslash(folder, 1);
    for (const std::string& name : stale) {
        // Only a regular file: never follow a name someone else put there.
        const std::string path = folder + name;
        struct stat info{};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
}

std::string TemplateNameOf(std::string_view a_model)
{
    return std::string(a_model) + "_HTM";
}

std::string SaveReportTemplate(std::string_view a_model, const std::string& a_programFolder)
{
    if (a_programFolder.empty()) return std::string();
    std::string libraryPath = a_programFolder;
    SetTrailingBackslash(libraryPath, 1);
    libraryPath += TEMPLATE_LIBRARY_FILE;

    SharedLibrary library;
    if (!library.Open(libraryPath)) return std::string();
    const auto saveHtmlFile = library.Function<SaveHtmlFileFunction>(SAVE_HTML_FILE_EXPORT);
    if (saveHtmlFile == nullptr) return std::string();

    std::string path = MakeCopyIn(ReportOutputFolder(a_programFolder));
    // The folder may look writable and still refuse (a read-only file system, a full disk).
    if (path.empty()) path = MakeCopyIn(ReportCacheFolder());
    if (path.empty()) return std::string();

    const bool saved = saveHtmlFile(TemplateNameOf(a_model).c_str(), path.c_str()) != 0;
    library.Close();
    if (!saved) DeleteReportTemplate(path);
    return path;
}

std::string SaveReportTemplate()
{
    return SaveReportTemplate(MODEL_WORD, GetModuleFolder());
}

void DeleteReportTemplate(std::string& a_strPath)
{
    if (!a_strPath.empty()) unlink(a_strPath.c_str());
    a_strPath.clear();
}
