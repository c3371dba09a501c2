// The fuzz input written to a temporary file, removed again at the end of the run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

class FuzzFile {
public:
    // Creates a unique file under TMPDIR, or /tmp when that is unset or empty, keeping the suffix.
    // A failure to create or fully write it aborts the run.
    FuzzFile(const uint8_t* a_data, size_t a_size, const char* a_suffix)
    {
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tevrin-fuzz-XXXXXX" + a_suffix;
        int fd = mkstemps(m_path.data(), static_cast<int>(std::string(a_suffix).size()));
        if (fd < 0) std::abort();
        size_t written = 0;
        // write may store fewer bytes than asked, so the loop resumes from where it stopped.
        while (written < a_size) {
            ssize_t n = write(fd, a_data + written, a_size - written);
            if (n <= 0) std::abort();
            written += static_cast<size_t>(n);
        }
        close(fd);
    }
    ~FuzzFile() { unlink(m_path.c_str()); }
    // Copying is deleted so that only one object unlinks the path.
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};
