#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// The longest pause between two tries: a lock let go is taken within this time.
constexpr int MAX_PAUSE_MS = 50;
} // namespace

FileLock::~FileLock()
{
    Release();
}

int32_t FileLock::Acquire(const std::string& a_strPath, int a_nWaitMs)
{
    Release();
    const int fd = open(a_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // flock cannot wait with a time-out: ask without waiting, and again a little later,
    // until the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(a_nWaitMs);
    auto pause = std::chrono::milliseconds(1);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int32_t rc = errno;
        if (rc == EWOULDBLOCK) {
            const auto now = std::chrono::steady_clock::now();
            if (now < deadline) {
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
                pause = std::min(pause * 2, std::chrono::milliseconds(MAX_PAUSE_MS));
                continue;
            }
            rc = ETIMEDOUT;
        }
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
