// LWordReader: walks a text file word by word and tells which words begin their line.
//
// Blanks are space, tab and newline; every other character (a lone carriage return too)
// belongs to a word. The file is read in text mode: a carriage return right before a
// newline is part of the line end, as text mode reads files written with CR LF.
#pragma once

#include <cstdio>
#include <string>

struct LWord {
    std::string text;
    // True when no space or tab stands before the word on its line.
    bool firstOnLine = false;
};

class LWordReader {
public:
    LWordReader() = default;
    ~LWordReader();

    LWordReader(const LWordReader&) = delete;
    LWordReader& operator=(const LWordReader&) = delete;

    // True if the file could be opened for reading (a folder cannot). Closes any file
    // opened before.
    bool Open(const char* a_zPath);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // True with the next word; false when no file is open or no further word exists.
    bool ReadWord(LWord& a_word);

private:
    int NextChar();

    std::FILE* m_pFile = nullptr;
    bool m_bAtLineStart = true;
};
