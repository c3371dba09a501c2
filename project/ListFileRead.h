// ListFileRead: the assembler listing read into a table of lines, each with its text and
// its program address, for the listing view.
//
// Listing line layout (columns from 0; the file is read in pieces of at most 127
// characters, so a longer line keeps its first 126 and the rest reads as a further line):
//   0       any character
//   1-5     line number, right-aligned decimal digits
//   7-14    all blank: the line has no address
//   10-13   program address, 4 hexadecimal digits
//   14-     code bytes and source text
// A line whose columns 0-19 are all blank continues the line before it: its text from
// column 20 on is appended directly. Reading starts at the line numbered 1.
//
// All line texts live in one block, the file's own bytes, read once per Read: every
// line's text (from column 10) is moved to the front of the block and zero-terminated, so
// the lines only point into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utility/LSubString.h"

struct ListLine {
    LSubString text; // from column 10, continuation text appended; zero-terminated
    int32_t address = -1;
};

class ListFileRead {
public:
    static constexpr size_t PIECE_LENGTH = 127;

    // One empty line without address, so that the view shows one line before any listing.
    ListFileRead();
    ListFileRead(const ListFileRead&) = delete;
    ListFileRead& operator=(const ListFileRead&) = delete;

    // Reads a listing. False when the file cannot be read (the lines stay) or holds no
    // line numbered 1 (the lines are then empty). Only a regular file of at most
    // LISTING_FILE_LIMIT bytes is read; Problem() then says why another was not, and why a
    // listing too large for the memory left was dropped (the lines are then empty).
    virtual bool Read(const char* a_zPath);
    // Empties the lines, releases the text block and forgets the file name.
    virtual void Clear();
    // Reads the file last read again; false when there is none.
    virtual bool Reload();
    virtual ~ListFileRead() = default;

    const ListLine* Begin() const { return m_vLines.data(); }
    const ListLine* End() const { return m_vLines.data() + m_vLines.size(); }
    size_t Count() const { return m_vLines.size(); }
    const std::string& FileName() const { return m_strFileName; }
    // The load report's text for why the last Read did not read its file; empty when it
    // did or the file does not exist.
    const std::string& Problem() const { return m_strProblem; }

private:
    // The lines of a file's block, which becomes the text store.
    bool TakeLines(const char* a_zPath, std::vector<char> a_block);

    std::string m_strProblem;
    std::vector<ListLine> m_vLines;
    std::vector<char> m_vTextStore;
    std::string m_strFileName;
};
