/*
 * Works out the settings folder from XDG_CONFIG_HOME or the home folder, and can create it. Folder
 * only computes the path. MakeFolder is a separate step that makes each missing level and then
 * confirms the result is a directory.
 */
#include "platform/SettingsLocation.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int32_t HomeFolder(std::string& a_strHome)
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        a_strHome = home;
        return 0;
    }
    // No usable HOME (a service, a stripped environment): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may report no limit (-1); a fixed-size buffer is used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // getpwuid_r returns the error number itself rather than setting errno.
    if (rc != 0) return rc;
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') return ENOENT;
    a_strHome = found->pw_dir;
    return 0;
}

void DropTrailingSlashes(std::string& a_strPath)
{
    while (a_strPath.size() > 1 && a_strPath.back() == '/') a_strPath.pop_back();
}

} // namespace

int32_t SettingsLocation::Folder(std::string& a_strFolder)
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const int32_t rc = HomeFolder(base);
        if (rc != 0) return rc;
        DropTrailingSlashes(base);
        base += "/.config";
    }
    DropTrailingSlashes(base);
    // Keeps "/" from becoming "//": a base of / gives /torvane, and HOME=/home/u/ gives
    // /home/u/.config/torvane.
    if (base != "/") base += '/';
    a_strFolder = base + FOLDER_NAME;
    return 0;
}

int32_t SettingsLocation::MakeFolder(const std::string& a_strFolder)
{
    if (a_strFolder.empty()) return ENOENT;
    // Makes each prefix in turn, so /a/b makes /a and then /a/b. The search starts after the
    // leading slash, so / itself is never made.
    for (size_t slash = a_strFolder.find('/', 1);; slash = a_strFolder.find('/', slash + 1)) {
        const std::string part = a_strFolder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat info{};
    // EEXIST is also returned when a file holds the name, so the end result is checked to be a
    // directory.
    if (stat(a_strFolder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}
