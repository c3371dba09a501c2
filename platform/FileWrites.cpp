/*
 * Helpers shared by the whole-file writers: the folder part of a path, a write loop that keeps
 * going until every byte is out, and a best-effort fsync of a folder.
 */
#include "platform/FileWrites.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FileWrites {

std::string FolderOf(const std::string& a_strPath)
{
    // Example: "logs/run/out.txt" gives "logs/run".
    const size_t slash = a_strPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return a_strPath.substr(0, slash);
}

int32_t WriteAll(int a_fd, std::string_view a_data)
{
    while (!a_data.empty()) {
        const ssize_t n = write(a_fd, a_data.data(), a_data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing and reports no error would make this loop spin for ever, so
        // it is treated as an I/O failure.
        if (n == 0) return EIO;
        a_data.remove_prefix(size_t(n));
    }
    return 0;
}

void SyncFolder(const std::string& a_strFolder)
{
    const int fd = open(a_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Open and fsync failures are ignored because the caller has nothing left to undo.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace FileWrites
