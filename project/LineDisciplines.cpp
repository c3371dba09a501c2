/*
 * Both readers take raw lines from ProjectLineFile and filter them by their discipline. Each
 * closes the file once the lines run out, so the text it owns is released after the last line.
 */
#include "project/LineDisciplines.h"

bool EntryLineReader::Next(std::string& a_strLine)
{
    ProjectLineFile::Line line;
    while (m_file.Next(line)) {
        if (line.tooLong) continue;
        // An unterminated last line stops the reading without being returned.
        if (!line.terminated) break;
        if (line.text.empty() || line.text[0] == ';') continue;
        a_strLine = std::move(line.text);
        return true;
    }
    m_file.Close();
    return false;
}

std::string TrimOptionLine(const std::string& a_strLine)
{
    std::string text = a_strLine.substr(0, a_strLine.find(';'));
    size_t end = text.find_last_not_of(" \t");
    // A line of only blanks and tabs gives npos and is erased entirely.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

bool OptionLineReader::Next(std::string& a_strLine)
{
    ProjectLineFile::Line line;
    while (m_file.Next(line)) {
        if (line.tooLong) continue;
        std::string text = TrimOptionLine(line.text);
        if (text.empty()) continue;
        a_strLine = std::move(text);
        return true;
    }
    m_file.Close();
    return false;
}
