// ProjectLineFile: a project file read line by line as a 1024-byte line buffer sees it.
//
// A line holds at most MAX_LINE_LENGTH (1023) characters before its newline; a longer
// line is reported once, as too long, with its remaining characters already consumed, so
// that the line disciplines can skip it whole. The file is read in text mode: CR LF is
// one line end. A NUL byte ends the line's text as it ends a C string; the line's length
// still counts every byte.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class ProjectLineFile {
public:
    static constexpr size_t LINE_BUFFER_SIZE = 1024;
    static constexpr size_t MAX_LINE_LENGTH = LINE_BUFFER_SIZE - 1;

    struct Line {
        std::string text;        // without the line end; empty for a too-long line
        bool terminated = false; // a newline ended it (false only for the file's last line)
        bool tooLong = false;    // more than MAX_LINE_LENGTH characters before the line end
    };

    ProjectLineFile() = default;
    ~ProjectLineFile();
    ProjectLineFile(const ProjectLineFile&) = delete;
    ProjectLineFile& operator=(const ProjectLineFile&) = delete;

    // False when the file cannot be opened for reading or is a folder.
    bool Open(const char* a_zPath);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // The next line; false at the end of the file (or on a read fault).
    bool Next(Line& a_line);

private:
    std::FILE* m_pFile = nullptr;
};
