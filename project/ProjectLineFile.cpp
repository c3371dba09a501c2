#include "project/ProjectLineFile.h"

#include "utility/FileInfo.h"

#include <cstring>

ProjectLineFile::~ProjectLineFile()
{
    Close();
}

bool ProjectLineFile::Open(const char* a_zPath)
{
    Close();
    std::FILE* f = OpenTextFileForReading(a_zPath);
    if (f == nullptr) return false;
    m_pFile = f;
    return true;
}

void ProjectLineFile::Close()
{
    if (m_pFile != nullptr) std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool ProjectLineFile::Next(Line& a_line)
{
    a_line.text.clear();
    a_line.terminated = false;
    a_line.tooLong = false;
    if (m_pFile == nullptr) return false;

    char buffer[LINE_BUFFER_SIZE];
    size_t length = 0; // every character before the line end
    bool any = false;
    bool pendingCr = false; // a CR held back until we know whether LF follows
    while (true) {
        int c = std::getc(m_pFile);
        if (c == EOF) break;
        any = true;
        if (c == '\n') {
            a_line.terminated = true;
            break;
        }
        if (pendingCr) {
            if (length < LINE_BUFFER_SIZE) buffer[length] = '\r';
            ++length;
            pendingCr = false;
        }
        if (c == '\r') {
            pendingCr = true;
            continue;
        }
        if (length < LINE_BUFFER_SIZE) buffer[length] = static_cast<char>(c);
        ++length;
    }
    if (pendingCr && !a_line.terminated) {
        // A CR at the very end of the file is an ordinary character.
        if (length < LINE_BUFFER_SIZE) buffer[length] = '\r';
        ++length;
    }
    if (!any) return false;
    if (length > MAX_LINE_LENGTH) {
        a_line.tooLong = true;
        return true;
    }
    a_line.text.assign(buffer, strnlen(buffer, length));
    return true;
}
