/*
 * Chooses the folder for report files: the program folder when this process may create files
 * there, otherwise a per-user cache folder. The cache folder is built from XDG_CACHE_HOME or the
 * home folder. The home folder comes from HOME, or else from the password entry of the real user
 * ID.
 */
#include "report/ReportFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/SettingsLocation.h"
#include "utility/PathHelpers.h"

namespace {

constexpr const char* CACHE_SUBFOLDER = "tevrin";

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    // No usable HOME (a service, a stripped environment): ask the password database.
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when it knows no limit, and a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A nonzero result is an error, and a null found means there is no entry for this user; both
    // give the empty text, as does a relative pw_dir.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0) return std::string();
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::string();
    return found->pw_dir;
}

} // namespace

bool IsWritableFolder(const std::string& a_folder)
{
    if (a_folder.empty()) return false;
    struct stat info{};
    if (stat(a_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // Creating a file inside a folder needs both write and search permission on it, hence W_OK
    // together with X_OK.
    return access(a_folder.c_str(), W_OK | X_OK) == 0;
}

std::string ReportCacheFolder()
{
    std::string base;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        base = cache;
    } else {
        base = HomeFolder();
        if (base.empty()) return std::string();
        SetTrailingBackslash(base, 1);
        base += ".cache";
    }
    SetTrailingBackslash(base, 1);
    std::string folder = base + CACHE_SUBFOLDER;
    // A nonzero result from MakeFolder means failure; the empty text then tells callers there is
    // no cache folder.
    if (SettingsLocation::MakeFolder(folder) != 0) return std::string();
    SetTrailingBackslash(folder, 1);
    return folder;
}

std::string ReportOutputFolder(const std::string& a_programFolder)
{
    if (IsWritableFolder(a_programFolder)) {
        std::string folder = a_programFolder;
        SetTrailingBackslash(folder, 1);
        return folder;
    }
    return ReportCacheFolder();
}

std::string ReportOutputFolder()
{
    return ReportOutputFolder(GetModuleFolder());
}
