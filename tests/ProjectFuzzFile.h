// The project file a section fuzzer hands its reader: made once per process in a folder
// of its own (so that names relative to the project lead nowhere else), rewritten with
// every input, removed with the folder when the process ends.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

class ProjectFuzzFile {
public:
    // The project file holding exactly a_data.
    static const char* Write(const uint8_t* a_data, size_t a_size)
    {
        static ProjectFuzzFile file;
        file.Fill(a_data, a_size);
        return file.m_strPath.c_str();
    }

private:
    ProjectFuzzFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tevrin-fuzz-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        m_strFolder = folder;
        m_strPath = folder + "/fuzz.prj";
        m_fd = open(m_strPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0) std::abort();
    }
    ~ProjectFuzzFile()
    {
        close(m_fd);
        std::error_code ignored;
        std::filesystem::remove_all(m_strFolder, ignored);
    }

    void Fill(const uint8_t* a_data, size_t a_size)
    {
        size_t written = 0;
        while (written < a_size) {
            const ssize_t n = pwrite(m_fd, a_data + written, a_size - written, off_t(written));
            if (n <= 0) std::abort();
            written += size_t(n);
        }
        if (ftruncate(m_fd, off_t(a_size)) != 0) std::abort();
    }

    std::string m_strFolder;
    std::string m_strPath;
    int m_fd = -1;
};
