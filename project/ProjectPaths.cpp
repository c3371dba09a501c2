/*
 * Turns the names a project gives into absolute paths by text alone, without visiting the folders.
 * ProjectFolder takes a relative project path against the process's current folder, cuts it to its
 * folder, normalises it and ends it through SetTrailingBackslash. EntryFullPath turns every '\'
 * into '/', joins a relative name to that folder and normalises the result.
 */
#include "project/ProjectPaths.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "utility/PathHelpers.h"

std::string NormalizePath(const std::string& a_strPath)
{
    bool absolute = !a_strPath.empty() && a_strPath[0] == '/';
    std::vector<std::string> parts;
    size_t pos = 0;
    // The bound is <= so that a trailing empty part is visited too. For example "a/./b/../c" gives
    // the parts a and c and returns "a/c".
    while (pos <= a_strPath.size()) {
        size_t next = a_strPath.find('/', pos);
        if (next == std::string::npos) next = a_strPath.size();
        std::string part = a_strPath.substr(pos, next - pos);
        // A ".." with no earlier real part is kept in a relative path ("../x" stays "../x") but
        // dropped at the root ("/../x" gives "/x").
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        result += parts[i];
    }
    return result;
}

namespace {

std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    // Starts at 4096 bytes and doubles only on ERANGE. Any other error, or a buffer already at 1
    // MiB, gives an empty string.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() >= (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string ProjectFolder(const char* a_zProjectPath)
{
    std::string path = a_zProjectPath != nullptr ? a_zProjectPath : "";
    // When the current folder cannot be found, a relative path stays relative.
    if (path.empty() || path[0] != '/') {
        std::string current = CurrentFolder();
        if (!current.empty()) {
            SetTrailingBackslash(current, 1);
            path = current + path;
        }
    }
    std::string folder = NormalizePath(GetFolder(path.c_str()));
    // Without a folder (the current one could not be told) names stay relative to it.
    if (folder.empty()) return folder;
    SetTrailingBackslash(folder, 1);
    return folder;
}

std::string EntryFullPath(const std::string& a_strFolder, const std::string& a_strName)
{
    std::string name = a_strName;
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    if (!name.empty() && name[0] == '/') return NormalizePath(name);
    return NormalizePath(a_strFolder + name);
}
