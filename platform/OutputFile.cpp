/*
 * Open chooses one of two ways to write. A regular file or a new name gets a temporary file beside
 * the target, and anything else is opened directly. Write fills a 64 KiB buffer, and Flush empties
 * it through WriteAll. Commit flushes, syncs, closes and renames the temporary over the target.
 * Fail keeps only the first errno in m_nError, and every later call returns that value. Commit and
 * Abandon, the latter also run by the destructor, close the descriptor and remove the temporary.
 */
#include "platform/OutputFile.h"

#include "platform/FileWrites.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Used when /proc/self/status cannot be opened or has no Umask line.
constexpr mode_t DEFAULT_UMASK = 022;

// The process's file creation mask, read without changing it (umask() would, for every
// thread at once).
mode_t CurrentUmask()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) return DEFAULT_UMASK;
    mode_t mask = DEFAULT_UMASK;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            // The field is octal. For example, "\t0027" gives 027, so a new file gets 0666 & ~027
            // = 0640.
            mask = mode_t(std::strtoul(line + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    std::fclose(status);
    return mask;
}

} // namespace

using FileWrites::FolderOf;
using FileWrites::SyncFolder;
using FileWrites::WriteAll;

OutputFile::OutputFile(std::string a_strPath) : m_strPath(std::move(a_strPath)) {}

OutputFile::~OutputFile()
{
    Abandon();
}

int32_t OutputFile::Fail(int32_t a_nError)
{
    if (m_nError == 0) m_nError = a_nError;
    return m_nError;
}

int32_t OutputFile::Open()
{
    // A second Open, or an Open after a failure, is refused. Fail keeps the earlier error instead
    // of EINVAL.
    if (m_fd >= 0 || m_nError != 0) return Fail(EINVAL);
    if (m_strPath.empty()) return Fail(ENOENT);
    m_strTarget = m_strPath;
    struct stat target{};
    const bool exists = stat(m_strPath.c_str(), &target) == 0;
    // A pipe, terminal or device is opened and truncated in place. A folder is refused.
    if (exists && !S_ISREG(target.st_mode)) {
        if (S_ISDIR(target.st_mode)) return Fail(EISDIR);
        const int fd = open(m_strPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return Fail(errno);
        m_fd = fd;
        m_buffer.reserve(BUFFER_SIZE);
        return 0;
    }
    if (exists) {
        // Replace the file a link names, not the link.
        if (char* resolved = realpath(m_strPath.c_str(), nullptr)) {
            m_strTarget = resolved;
            std::free(resolved);
        }
    }
    // mkostemp replaces the six Xs. The temporary sits beside the resolved target, so the later
    // rename stays within one file system.
    std::string temporary = m_strTarget + ".tmp.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    // The mode a plain creation would give, or the replaced file's own.
    const mode_t mode = exists ? (target.st_mode & 07777) : (0666 & ~CurrentUmask());
    // The result of fchmod is not checked; if it fails, the temporary keeps the mode mkostemp gave
    // it.
    fchmod(fd, mode);
    m_fd = fd;
    m_strTemporary = temporary;
    m_buffer.reserve(BUFFER_SIZE);
    return 0;
}

int32_t OutputFile::Flush()
{
    if (m_nError != 0) return m_nError;
    if (m_buffer.empty()) return 0;
    const int32_t rc = WriteAll(m_fd, m_buffer);
    // The buffer is cleared even when the write failed. The error sticks, so these bytes are never
    // tried again.
    m_buffer.clear();
    return rc == 0 ? 0 : Fail(rc);
}

int32_t OutputFile::Write(std::string_view a_data)
{
    if (m_nError != 0) return m_nError;
    if (m_fd < 0) return Fail(EBADF);
    m_nSize += a_data.size();
    // Example: with 60000 bytes buffered and 10000 more arriving, the 60000 are written first and
    // the 10000 are buffered. A piece of 65536 bytes or more bypasses the buffer entirely.
    if (m_buffer.size() + a_data.size() > BUFFER_SIZE) {
        if (Flush() != 0) return m_nError;
        if (a_data.size() >= BUFFER_SIZE) {
            const int32_t rc = WriteAll(m_fd, a_data);
            return rc == 0 ? 0 : Fail(rc);
        }
    }
    m_buffer.append(a_data);
    return 0;
}

int32_t OutputFile::Commit()
{
    // After an earlier failure Commit still goes on, so the descriptor is closed and the temporary
    // removed.
    if (m_fd < 0 && m_nError == 0) return Fail(EBADF);
    int32_t rc = Flush();
    // Only the temporary needs to reach the disk before it is renamed. A direct target is just
    // closed.
    if (rc == 0 && !m_strTemporary.empty() && fsync(m_fd) != 0) rc = Fail(errno);
    if (m_fd >= 0) {
        if (close(m_fd) != 0 && rc == 0) rc = Fail(errno);
        m_fd = -1;
    }
    if (rc == 0 && !m_strTemporary.empty()) {
        if (rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0) {
            rc = Fail(errno);
        } else {
            m_strTemporary.clear();
            SyncFolder(FolderOf(m_strTarget));
        }
    }
    // After a failed rename the temporary is still named, so Abandon unlinks it and the old file
    // stays as it was.
    if (rc != 0) Abandon();
    return rc;
}

void OutputFile::Abandon()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemporary.empty()) {
        unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
    m_buffer.clear();
}

int32_t OutputFile::WriteWhole(const std::string& a_strPath, std::string_view a_content)
{
    OutputFile file(a_strPath);
    int32_t rc = file.Open();
    if (rc == 0) rc = file.Write(a_content);
    if (rc == 0) rc = file.Commit();
    return rc;
}

std::string OutputFile::ErrorText(int32_t a_nError)
{
    return std::error_code(a_nError, std::generic_category()).message();
}
