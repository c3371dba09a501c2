// The two ways the project file's readers take lines.
//
// The entry discipline (the file-list reader): comment lines (";" first) and empty lines
// are skipped, a line longer than 1023 characters is skipped whole, and a last line
// without a newline ends the reading unused. Nothing else is removed: trailing blanks stay
// part of the line.
//
// The option discipline (the CPU option reader and the devices' section readers): a ";"
// anywhere starts a comment, trailing blanks and tabs are removed, what is left empty is
// skipped, a line longer than 1023 characters is skipped whole, and a last line without a
// newline is used like any other.
#pragma once

#include <string>

#include "project/ProjectLineFile.h"

class EntryLineReader {
public:
    bool Open(const char* a_zPath) { return m_file.Open(a_zPath); }
    // Lines of a text that the caller keeps alive while they are read.
    void OpenText(std::string_view a_text) { m_file.OpenText(a_text); }
    // The next entry-discipline line; false at the end of the reading.
    bool Next(std::string& a_strLine);

private:
    ProjectLineFile m_file;
};

class OptionLineReader {
public:
    bool Open(const char* a_zPath) { return m_file.Open(a_zPath); }
    void OpenText(std::string_view a_text) { m_file.OpenText(a_text); }
    // The next option-discipline line, comment and trailing blanks removed; false at the
    // end of the file.
    bool Next(std::string& a_strLine);

private:
    ProjectLineFile m_file;
};

// The option discipline's cut: the text before the first ";", without trailing blanks
// and tabs.
std::string TrimOptionLine(const std::string& a_strLine);
