#include "project/ProjectLineFile.h"

#include <cstring>

#include "utility/WholeFile.h"

bool ProjectLineFile::Open(const char* a_zPath)
{
    Close();
    if (ReadWholeFile(a_zPath, PROJECT_FILE_LIMIT, m_strOwned) != WholeFileStatus::Read) return false;
    m_text = m_strOwned;
    m_bOpen = true;
    return true;
}

void ProjectLineFile::OpenText(std::string_view a_text)
{
    Close();
    m_text = a_text;
    m_bOpen = true;
}

void ProjectLineFile::Close()
{
    std::string().swap(m_strOwned);
    m_text = {};
    m_nPos = 0;
    m_bOpen = false;
}

bool ProjectLineFile::Next(Line& a_line)
{
    a_line.text.clear();
    a_line.terminated = false;
    a_line.tooLong = false;
    if (!m_bOpen || m_nPos >= m_text.size()) return false;

    const char* start = m_text.data() + m_nPos;
    const size_t rest = m_text.size() - m_nPos;
    const void* newline = std::memchr(start, '\n', rest);
    size_t length = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - start) : rest;
    m_nPos += newline != nullptr ? length + 1 : length;
    a_line.terminated = newline != nullptr;
    // Only the CR right before the newline belongs to the line end; a CR anywhere else,
    // or at the very end of the text, is an ordinary character.
    if (a_line.terminated && length > 0 && start[length - 1] == '\r') --length;
    if (length > MAX_LINE_LENGTH) {
        a_line.tooLong = true;
        return true;
    }
    a_line.text.assign(start, strnlen(start, length));
    return true;
}
