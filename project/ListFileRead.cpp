#include "project/ListFileRead.h"

#include <cstring>
#include <new>

#include "utility/LException.h"
#include "utility/ValueText.h"
#include "utility/WholeFile.h"

namespace {

const char g_zEmptyText[] = "";

// The whole file in one block, in text mode (CR LF read as LF). Its status when it could
// not be read (missing, no regular file, larger than LISTING_FILE_LIMIT).
WholeFileStatus ReadListingBlock(const char* a_zPath, std::vector<char>& a_block)
{
    const WholeFileStatus status = ReadWholeFile(a_zPath, LISTING_FILE_LIMIT, a_block);
    if (status != WholeFileStatus::Read) return status;
    size_t w = 0;
    for (size_t r = 0; r < a_block.size(); ++r) {
        if (a_block[r] == '\r' && r + 1 < a_block.size() && a_block[r + 1] == '\n') continue;
        a_block[w++] = a_block[r];
    }
    a_block.resize(w);
    return status;
}

bool AllBlank(const char* a_p, size_t a_count)
{
    for (size_t i = 0; i < a_count; ++i) {
        if (a_p[i] != ' ') return false;
    }
    return true;
}

bool IsDigit(char a_c)
{
    return a_c >= '0' && a_c <= '9';
}

// Columns 1-5 hold a line number: blanks, then at least one digit up to column 5.
bool HasLineNumber(const char* a_line, size_t a_length)
{
    if (a_length < 6) return false;
    size_t i = 1;
    while (i <= 5 && a_line[i] == ' ') ++i;
    if (i > 5) return false;
    for (; i <= 5; ++i) {
        if (!IsDigit(a_line[i])) return false;
    }
    return true;
}

int32_t LineAddress(const char* a_line, size_t a_length)
{
    if (a_length >= 15 && AllBlank(a_line + 7, 8)) return -1;
    if (a_length < 14) return -1;
    try {
        return HexStrToInt(a_line + 10, 4);
    } catch (const LException&) {
        return -1;
    }
}

} // namespace

ListFileRead::ListFileRead()
{
    m_vLines.push_back(ListLine{LSubString(g_zEmptyText, g_zEmptyText), -1});
}

bool ListFileRead::Read(const char* a_zPath)
{
    m_strProblem.clear();
    if (a_zPath == nullptr) return false;
    std::vector<char> block;
    const WholeFileStatus status = ReadListingBlock(a_zPath, block);
    if (status != WholeFileStatus::Read) {
        m_strProblem = WholeFileProblem(status, a_zPath, LISTING_FILE_LIMIT);
        return false;
    }
    try {
        return TakeLines(a_zPath, std::move(block));
    } catch (const std::bad_alloc&) {
        // The lines pointed into the block, which is gone.
        m_vLines.clear();
        std::vector<char>().swap(m_vTextStore);
        m_strProblem = WholeFileProblem(WholeFileStatus::NoMemory, a_zPath, LISTING_FILE_LIMIT);
        return false;
    }
}

bool ListFileRead::TakeLines(const char* a_zPath, std::vector<char> block)
{
    std::string path = a_zPath;
    m_vLines.clear();

    // The texts are moved to the front of the block as the pieces are read: what is
    // written never reaches the piece being read, since each text is shorter than the
    // piece it came from.
    char* base = block.data();
    const size_t size = block.size();
    size_t r = 0; // start of the next piece
    size_t w = 0; // end of the texts written so far
    bool started = false;
    while (r < size) {
        char* line = base + r;
        size_t raw = 0;
        while (raw < PIECE_LENGTH && r + raw < size) {
            if (line[raw++] == '\n') break;
        }
        r += raw;
        size_t length = strnlen(line, raw); // the piece as a C string sees it
        if (!started) {
            if (length < 7 || std::memcmp(line + 1, "    1 ", 6) != 0) continue;
            started = true;
        }
        if (length == raw) {
            // The line end goes; a piece cut at PIECE_LENGTH loses its last character in
            // its place. The file's last line without a newline keeps all it has.
            if (line[raw - 1] == '\n' || (raw == PIECE_LENGTH && r < size)) --length;
        }
        if (length == 0) continue;

        if (length >= 20 && AllBlank(line, 20)) {
            if (m_vLines.empty()) continue;
            ListLine& last = m_vLines.back();
            char* end = base + (last.text.End() - base);
            size_t n = length - 20;
            if (n > 0) std::memmove(end, line + 20, n);
            end[n] = '\0';
            last.text.SetEnd(end + n);
            w = static_cast<size_t>(end + n + 1 - base);
            continue;
        }
        if (!HasLineNumber(line, length)) continue;
        int32_t address = LineAddress(line, length);
        size_t n = length > 10 ? length - 10 : 0;
        char* text = base + w;
        if (n > 0) std::memmove(text, line + 10, n);
        text[n] = '\0';
        w += n + 1;
        m_vLines.push_back(ListLine{LSubString(text, text + n), address});
    }
    if (!started) {
        m_vTextStore.clear();
        m_vTextStore.shrink_to_fit();
        return false;
    }
    m_vTextStore = std::move(block); // the buffer moves whole: the lines' pointers hold
    m_strFileName = std::move(path);
    return true;
}

void ListFileRead::Clear()
{
    m_vLines.clear();
    std::vector<char>().swap(m_vTextStore);
    m_strFileName.clear();
}

bool ListFileRead::Reload()
{
    if (m_strFileName.empty()) return false;
    std::string path = m_strFileName;
    m_vLines.clear();
    std::vector<char>().swap(m_vTextStore);
    return Read(path.c_str());
}
