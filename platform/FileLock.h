// An exclusive advisory lock (flock) on a lock file, held until Release or destruction.
// Writers of the settings store take it around read-modify-write so that no change is
// lost between processes, nor between two copies of the store code in one process: each
// Acquire opens its own descriptor, and flock excludes separate descriptors alike.
#pragma once

#include <cstdint>
#include <string>

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // How long Acquire waits for a lock another holds: long enough for any writer of the
    // settings, short enough that a program that holds the lock and hangs (or a person's
    // flock in a shell) can never keep this one from ending.
    static constexpr int DEFAULT_WAIT_MS = 3000;

    // Creates the lock file when missing and waits for the lock at most a_nWaitMs
    // milliseconds; 0, ETIMEDOUT when another kept it all that time, or an errno value.
    int32_t Acquire(const std::string& a_strPath, int a_nWaitMs = DEFAULT_WAIT_MS);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
