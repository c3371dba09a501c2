#include "utility/LWordReader.h"

#include "utility/FileInfo.h"

LWordReader::~LWordReader()
{
    Close();
}

bool LWordReader::Open(const char* a_zPath)
{
    Close();
    std::FILE* f = OpenTextFileForReading(a_zPath);
    if (f == nullptr) return false;
    m_pFile = f;
    m_bAtLineStart = true;
    return true;
}

void LWordReader::Close()
{
    if (m_pFile != nullptr) std::fclose(m_pFile);
    m_pFile = nullptr;
}

// The next character in text mode: CR LF reads as one newline.
int LWordReader::NextChar()
{
    int c = std::getc(m_pFile);
    if (c == '\r') {
        int next = std::getc(m_pFile);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, m_pFile);
    }
    return c;
}

bool LWordReader::ReadWord(LWord& a_word)
{
    if (m_pFile == nullptr) return false;
    a_word.text.clear();
    a_word.firstOnLine = false;
    bool inWord = false;
    while (true) {
        int c = NextChar();
        if (c == EOF) return inWord;
        if (c == ' ' || c == '\t' || c == '\n') {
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
