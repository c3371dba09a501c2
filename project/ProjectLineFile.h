// ProjectLineFile: a project file's text taken line by line as a 1024-byte line buffer
// sees it.
//
// A line holds at most MAX_LINE_LENGTH (1023) characters before its newline; a longer
// line is reported once, as too long, with its remaining characters already consumed, so
// that the line disciplines can skip it whole. Lines are taken as text mode reads them:
// CR LF is one line end. A NUL byte ends the line's text as it ends a C string; the
// line's length still counts every byte.
//
// The text is either read from the file whole, at once (Open), or one the caller read
// and keeps alive while the lines are taken (OpenText): a project load reads its file
// once and hands the same text to every reader of its sections.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ProjectLineFile {
public:
    static constexpr size_t LINE_BUFFER_SIZE = 1024;
    static constexpr size_t MAX_LINE_LENGTH = LINE_BUFFER_SIZE - 1;

    struct Line {
        std::string text;        // without the line end; empty for a too-long line
        bool terminated = false; // a newline ended it (false only for the file's last line)
        bool tooLong = false;    // more than MAX_LINE_LENGTH characters before the line end
    };

    // False when the file cannot be read whole as a project file (missing, no regular
    // file, larger than PROJECT_FILE_LIMIT).
    bool Open(const char* a_zPath);
    void OpenText(std::string_view a_text);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // The next line; false at the end of the text.
    bool Next(Line& a_line);

private:
    std::string m_strOwned; // the file's text when Open read it
    std::string_view m_text;
    size_t m_nPos = 0;
    bool m_bOpen = false;
};
