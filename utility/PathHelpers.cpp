/*
 * Splits paths at the last '/' and finds the running program's folder through the /proc/self/exe
 * link.
 */
#include "utility/PathHelpers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

std::string GetFolder(const char* a_zPath)
{
    if (a_zPath == nullptr) {
        std::fprintf(stderr, "%s: assertion failed: a_zPath != nullptr\n", __FILE__);
        std::abort();
    }
    const char* last = std::strrchr(a_zPath, FOLDER_SEPARATOR);
    if (last == nullptr) return std::string();
    // The separator is kept: "/demo" gives "/".
    return std::string(a_zPath, static_cast<size_t>(last - a_zPath) + 1);
}

std::string GetModuleFolder()
{
    // readlink does not say when it cut the path: grow until the answer fits.
    std::vector<char> buffer(256);
    while (true) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        // A result as long as the buffer may have been cut, so only a shorter one is taken; the
        // buffer doubles from 256 bytes up to 1 MiB before giving up.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            return GetFolder(path.c_str());
        }
        if (buffer.size() >= (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

void SetTrailingBackslash(std::string& a_strPath, int a_nFlag)
{
    bool ends = !a_strPath.empty() && a_strPath.back() == FOLDER_SEPARATOR;
    if (a_nFlag == 1) {
        if (!ends) a_strPath.push_back(FOLDER_SEPARATOR);
    } else if (ends) {
        // Only one separator goes: "/work//" becomes "/work/", and "/" becomes empty.
        a_strPath.pop_back();
    }
}
