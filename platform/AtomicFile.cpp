/*
 * Reads and replaces a small file only as a whole, using POSIX calls. Read opens the path without
 * blocking, accepts only a regular file no larger than MAX_SIZE, and reads it in 64 KiB chunks.
 * Replace writes a uniquely named temporary next to the target, flushes it, renames it over the
 * target and then syncs the folder. Preserve hard-links the current file to a backup through a
 * side name, and falls back to Replace with the content the caller already knows. Replace and
 * RemoveStaleTemporaries share TemporaryPrefix, so the cleanup finds exactly the names that
 * mkostemp makes.
 */
#include "platform/AtomicFile.h"

#include "platform/FileWrites.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using FileWrites::FolderOf;
using FileWrites::SyncFolder;
using FileWrites::WriteAll;

int32_t AtomicFile::Read(std::string& a_strContent) const
{
    // The string is emptied on every path, so a failing call never leaves old or partial content.
    a_strContent.clear();
    // O_NONBLOCK so that a pipe put in the file's place cannot hang us before the check.
    const int fd = open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat info{};
    int32_t rc = 0;
    if (fstat(fd, &info) != 0) {
        rc = errno;
    } else if (!S_ISREG(info.st_mode)) {
        rc = EINVAL;
    } else if (info.st_size < 0 || uint64_t(info.st_size) > MAX_SIZE) {
        rc = EFBIG;
    } else {
        a_strContent.reserve(size_t(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0) {
                // A read interrupted by a signal is retried, not reported.
                if (errno == EINTR) continue;
                rc = errno;
                break;
            }
            if (n == 0) break;
            if (a_strContent.size() + size_t(n) > MAX_SIZE) {
                rc = EFBIG;
                break;
            }
            a_strContent.append(buffer, size_t(n));
        }
    }
    close(fd);
    if (rc != 0) a_strContent.clear();
    return rc;
}

int32_t AtomicFile::Replace(std::string_view a_content) const
{
    std::string temporary = TemporaryPrefix() + "XXXXXX";
    // mkostemp replaces the six X characters with a unique suffix and creates the file with mode
    // 0600.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int32_t rc = WriteAll(fd, a_content);
    // fsync comes before the rename, so the new name never points at content that is not yet on
    // disk.
    if (rc == 0 && fsync(fd) != 0) rc = errno;
    // A close error counts only when no earlier step failed, so the first error is the one
    // returned.
    if (close(fd) != 0 && rc == 0) rc = errno;
    if (rc == 0 && rename(temporary.c_str(), m_strPath.c_str()) != 0) rc = errno;
    if (rc != 0) {
        // On any failure the temporary is removed and the target keeps its old content.
        unlink(temporary.c_str());
        return rc;
    }
    SyncFolder(FolderOf(m_strPath));
    return 0;
}

int32_t AtomicFile::Preserve(const std::string& a_strBackupPath, const std::string* a_knownContent) const
{
    // Link under a side name first, then rename: an older backup stays until the new one
    // is complete. Writers hold the lock, so one fixed side name is enough.
    const std::string side = a_strBackupPath + ".new";
    // A side name left by an earlier failed attempt would make link fail, so it is removed first.
    unlink(side.c_str());
    if (link(m_strPath.c_str(), side.c_str()) == 0) {
        if (rename(side.c_str(), a_strBackupPath.c_str()) == 0) return 0;
        const int32_t rc = errno;
        unlink(side.c_str());
        return rc;
    }
    const int32_t linkError = errno;
    // Without known content, the link error is returned as it is.
    if (a_knownContent == nullptr) return linkError;
    return AtomicFile(a_strBackupPath).Replace(*a_knownContent);
}

void AtomicFile::RemoveStaleTemporaries() const
{
    const std::string folder = FolderOf(m_strPath);
    const size_t slash = m_strPath.rfind('/');
    // The prefix is matched against bare file names. For example, "/data/state" gives
    // "state.tmp.", and a path without a slash keeps the whole prefix.
    const std::string prefix = TemporaryPrefix().substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        // Only names made of the prefix plus exactly six characters match, such as
        // "state.tmp.a1B2c3", which is the shape mkostemp produces.
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) {
            stale.emplace_back(name);
        }
    }
    closedir(dir);
    // Names are collected first and removed only after closedir, so the folder is not changed
    // while it is being read.
    for (const std::string& name : stale) unlink((folder + "/" + name).c_str());
}
