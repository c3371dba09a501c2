/*
 * Reads the whole file into memory at Open; NextChar then walks it by index, and ReadWord gathers
 * the characters between blanks, carrying the line-start flag from call to call.
 */
#include "utility/LWordReader.h"

bool LWordReader::Open(const char* a_zPath, uint64_t a_limit)
{
    Close();
    m_status = ReadWholeFile(a_zPath, a_limit, m_strText);
    m_bOpen = m_status == WholeFileStatus::Read;
    m_bAtLineStart = true;
    return m_bOpen;
}

void LWordReader::Close()
{
    std::string().swap(m_strText);
    m_nPos = 0;
    m_bOpen = false;
}

// The next character in text mode: CR LF reads as one newline; -1 at the end.
int LWordReader::NextChar()
{
    if (m_nPos >= m_strText.size()) return -1;
    // Bytes above 0x7F read as 128 to 255, never as the end mark -1.
    const int c = static_cast<unsigned char>(m_strText[m_nPos++]);
    if (c == '\r' && m_nPos < m_strText.size() && m_strText[m_nPos] == '\n') {
        ++m_nPos;
        return '\n';
    }
    return c;
}

bool LWordReader::ReadWord(LWord& a_word)
{
    if (!m_bOpen) return false;
    a_word.text.clear();
    a_word.firstOnLine = false;
    bool inWord = false;
    while (true) {
        const int c = NextChar();
        // A last word with no blank after it still counts: "ab" at the end gives true.
        if (c < 0) return inWord;
        if (c == ' ' || c == '\t' || c == '\n') {
            // Set on every blank, the one ending a word too, so for "a\nb" the word "b" starts its
            // line.
            m_bAtLineStart = c == '\n';
            if (inWord) return true;
            continue;
        }
        if (!inWord) {
            inWord = true;
            a_word.firstOnLine = m_bAtLineStart;
        }
        a_word.text.push_back(static_cast<char>(c));
    }
}
