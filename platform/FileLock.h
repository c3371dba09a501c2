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

    // Creates the lock file when missing and waits for the lock; 0 or an errno value.
    int32_t Acquire(const std::string& a_strPath);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
