// LWordReader: walks a text file word by word and tells which words begin their line.
//
// Blanks are space, tab and newline; every other character (a lone carriage return too)
// belongs to a word. The file is read in text mode: a carriage return right before a
// newline is part of the line end, as text mode reads files written with CR LF.
//
// The file is read whole when it is opened, with the safe whole-file reader: only a
// regular file of at most the given size is read, and nothing waits.
#pragma once

#include <cstdint>
#include <string>

#include "utility/WholeFile.h"

struct LWord {
    std::string text;
    // True when no space or tab stands before the word on its line.
    bool firstOnLine = false;
};

class LWordReader {
public:
    LWordReader() = default;

    LWordReader(const LWordReader&) = delete;
    LWordReader& operator=(const LWordReader&) = delete;

    // True if the file was read whole (a folder, a FIFO, a device or a file of more
    // than a_limit bytes is not); Status() then says why not. Closes any file opened
    // before.
    bool Open(const char* a_zPath, uint64_t a_limit);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    WholeFileStatus Status() const { return m_status; }

    // True with the next word; false when no file is open or no further word exists.
    bool ReadWord(LWord& a_word);

private:
    int NextChar();

    std::string m_strText;
    size_t m_nPos = 0;
    bool m_bOpen = false;
    WholeFileStatus m_status = WholeFileStatus::CannotOpen;
    bool m_bAtLineStart = true;
};
