#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::~FileLock()
{
    Release();
}

int32_t FileLock::Acquire(const std::string& a_strPath)
{
    Release();
    const int fd = open(a_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int32_t rc = errno;
        close(fd);
        return rc;
    }
    m_fd = fd;
    return 0;
}

void FileLock::Release()
{
    if (m_fd < 0) return;
    close(m_fd); // closing the last descriptor drops the lock
    m_fd = -1;
}
