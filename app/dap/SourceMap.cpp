/*
 * Rebuilds the source files behind an assembler listing and maps their lines to addresses. Build
 * reads the listing text, keeps its numbered lines, and checks that they pair one to one with the
 * lines ListFileRead already parsed, taking each line's address from there. A stack indexed by the
 * depth column then assigns every line to a file, creating a file entry at each descent. m_vFiles
 * indices are the file ids that SourceLocation, parent and the public calls use. Build must run
 * before FindFiles, Place, Locate and Text mean anything.
 */
#include "app/dap/SourceMap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "project/ListFileRead.h"
#include "utility/WholeFile.h"

namespace {

// Columns of the listing's layout.
constexpr size_t NUMBER_FIRST = 1, NUMBER_LAST = 5;
// Lines blank through these 20 columns carry no line number and are skipped, so they never count
// against the listing reader's lines.
constexpr size_t CONTINUATION_BLANKS = 20;
constexpr size_t BYTES_COLUMN = 15;
constexpr size_t SOURCE_COLUMN = 28;

struct RawLine {
    int depth = 0;
    int32_t number = 0;
    bool bytes = false;
    std::string text;
};

bool AllBlank(const std::string& a_line, size_t a_count)
{
    // A line shorter than a_count is never all blank.
    return a_line.size() >= a_count && std::all_of(a_line.begin(), a_line.begin() + std::ptrdiff_t(a_count),
                                                   [](char c) { return c == ' '; });
}

bool IsHex(char a_c)
{
    return std::isxdigit(static_cast<unsigned char>(a_c)) != 0;
}

// The line number of columns 1-5 (blanks, then digits up to column 5), or -1.
int32_t LineNumber(const std::string& a_line)
{
    // Column 5 must exist. " ␣␣␣12" gives 12, an all-blank field gives -1, and "  1 2" gives -1
    // because a blank follows the first digit.
    if (a_line.size() < NUMBER_LAST + 1) return -1;
    size_t i = NUMBER_FIRST;
    while (i <= NUMBER_LAST && a_line[i] == ' ') ++i;
    if (i > NUMBER_LAST) return -1;
    int32_t number = 0;
    for (; i <= NUMBER_LAST; ++i) {
        if (a_line[i] < '0' || a_line[i] > '9') return -1;
        number = number * 10 + (a_line[i] - '0');
    }
    return number;
}

std::string Lower(std::string a_text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : a_text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return a_text;
}

// The first word ending in ".asm" in the listing's title lines.
std::string NameInTitle(const std::vector<std::string>& a_title)
{
    for (const std::string& line : a_title) {
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            const std::string lower = Lower(word);
            // The match ignores case, so "PROG.ASM" counts, and the word must be longer than
            // ".asm" itself. The base name keeps the word's own case.
            if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".asm") == 0) return BaseName(word);
        }
    }
    return {};
}

// The quoted file name of an INCLUDE line, or empty.
std::string IncludedName(const std::string& a_text)
{
    // Anything from ';' on is comment and is not searched. The lowered copy has the same offsets
    // as a_text, so positions found in it index the original.
    const std::string code = Lower(a_text.substr(0, a_text.find(';')));
    size_t at = code.find("include");
    while (at != std::string::npos) {
        // "include" counts only as a word of its own: at the start, after a blank, or after a
        // label's ':'. It must be followed by a blank. Thus LOOP: include "io.inc" gives io.inc,
        // while "noinclude" is passed over.
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == ':';
        const size_t after = at + 7;
        if (wordStart && after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) {
            const size_t open = a_text.find('"', after);
            const size_t close = open == std::string::npos ? open : a_text.find('"', open + 1);
            // The name is cut from the original text, keeping its case. A missing closing quote
            // gives an empty name.
            if (close != std::string::npos) return a_text.substr(open + 1, close - open - 1);
            return {};
        }
        at = code.find("include", at + 1);
    }
    return {};
}

bool IsFile(const std::string& a_strPath)
{
    struct stat st {};
    // Directories and other non-regular files do not count.
    return stat(a_strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& a_strPath)
{
    const size_t slash = a_strPath.rfind('/');
    // The trailing '/' is kept: "src/main.asm" gives "src/", and a bare name gives an empty
    // folder.
    return slash == std::string::npos ? std::string() : a_strPath.substr(0, slash + 1);
}

std::string Join(std::string a_strFolder, const std::string& a_strName)
{
    // An absolute name ignores the folder. An empty folder leaves the name relative to the working
    // directory.
    if (!a_strName.empty() && a_strName.front() == '/') return a_strName;
    if (!a_strFolder.empty() && a_strFolder.back() != '/') a_strFolder += '/';
    return a_strFolder + a_strName;
}

} // namespace

std::string BaseName(const std::string& a_strPath)
{
    const size_t slash = a_strPath.rfind('/');
    return slash == std::string::npos ? a_strPath : a_strPath.substr(slash + 1);
}

void SourceMap::Clear()
{
    m_vFiles.clear();
    m_mapCode.clear();
}

bool SourceMap::Build(const std::string& a_strListing, const ListFileRead& a_listing, const std::string& a_strMainName,
                      std::string& a_strError)
{
    // Clearing first means every failure leaves an empty map.
    Clear();
    std::string text;
    const WholeFileStatus status = ReadWholeFile(a_strListing.c_str(), LISTING_FILE_LIMIT, text);
    if (status != WholeFileStatus::Read) {
        const std::string problem = WholeFileProblem(status, a_strListing, LISTING_FILE_LIMIT);
        // The fallback text covers a status for which WholeFileProblem has no message.
        a_strError = problem.empty() ? "The listing " + a_strListing + " cannot be read." : problem;
        return false;
    }
    std::istringstream in(std::move(text));
    std::vector<std::string> title;
    std::vector<RawLine> raw;
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        // Removes the '\r' of CRLF line ends so column offsets and the last word stay right.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!started) {
            // Lines before the first whose columns 1-6 read "    1 " are title lines, kept only to
            // look for the main file's name.
            if (line.size() < 7 || line.compare(1, 6, "    1 ") != 0) {
                title.push_back(line);
                continue;
            }
            started = true;
        }
        if (line.empty() || (line.size() >= CONTINUATION_BLANKS && AllBlank(line, CONTINUATION_BLANKS))) continue;
        const int32_t number = LineNumber(line);
        if (number < 0) continue;
        RawLine r;
        // Column 0 holds a digit 1-9 for included lines. A blank or anything else is depth 0, the
        // main file.
        r.depth = line[0] >= '1' && line[0] <= '9' ? line[0] - '0' : 0;
        r.number = number;
        // Two hex digits at columns 15-16 mark code bytes. An EQU's "=value" starts with '=' and
        // does not count.
        r.bytes = line.size() > BYTES_COLUMN + 1 && IsHex(line[BYTES_COLUMN]) && IsHex(line[BYTES_COLUMN + 1]);
        if (line.size() > SOURCE_COLUMN) r.text = line.substr(SOURCE_COLUMN);
        raw.push_back(std::move(r));
    }
    // raw[i] is paired with the listing reader's line i below, so the counts must match exactly.
    if (!started || raw.size() != a_listing.Count()) {
        a_strError = "The source lines of the listing " + a_strListing + " cannot be told apart.";
        return false;
    }

    std::string mainName = a_strMainName.empty() ? NameInTitle(title) : a_strMainName;
    if (mainName.empty()) {
        const std::string own = BaseName(a_strListing);
        // E.g. "out/prog.lst" gives "prog.asm". Without a dot, rfind gives npos and the whole name
        // is kept, so "prog" gives "prog.asm".
        mainName = own.substr(0, own.rfind('.')) + ".asm";
    }
    m_vFiles.push_back(SourceFile{mainName, -1, {}, {}});
    std::vector<int> open{0}; // the file of each INCLUDE depth so far
    const ListLine* listed = a_listing.Begin();
    for (size_t i = 0; i < raw.size(); ++i) {
        const RawLine& r = raw[i];
        while (int(open.size()) > r.depth + 1) open.pop_back();
        while (int(open.size()) <= r.depth) {
            const SourceFile& parent = m_vFiles[size_t(open.back())];
            // A new file's name is taken from the parent's latest line, which is the INCLUDE that
            // opened it. If depth jumps two levels at once, the middle file has no lines yet and
            // stays nameless. A file included twice gets two entries, which is why FilesFor
            // returns several.
            const std::string name = parent.lines.empty() ? std::string() : IncludedName(parent.lines.back().text);
            m_vFiles.push_back(SourceFile{name, open.back(), {}, {}});
            open.push_back(int(m_vFiles.size() - 1));
        }
        SourceLine line;
        line.number = r.number;
        line.address = listed[i].address;
        line.code = line.address >= 0 && r.bytes;
        line.text = r.text;
        // emplace keeps an existing entry, so an address stays with the first line with code that
        // carried it.
        if (line.code) m_mapCode.emplace(uint16_t(line.address), SourceLocation{open.back(), line.number});
        m_vFiles[size_t(open.back())].lines.push_back(std::move(line));
    }
    return true;
}

void SourceMap::FindFiles(const std::vector<std::string>& a_folders)
{
    for (SourceFile& file : m_vFiles) {
        // Files are in creation order, so a parent comes before its children and its path is
        // already settled when they are searched for.
        if (!file.path.empty() || file.name.empty()) continue;
        std::vector<std::string> folders;
        if (file.parent >= 0 && !m_vFiles[size_t(file.parent)].path.empty())
            folders.push_back(FolderOf(m_vFiles[size_t(file.parent)].path));
        folders.insert(folders.end(), a_folders.begin(), a_folders.end());
        for (const std::string& folder : folders) {
            const std::string candidate = Join(folder, file.name);
            if (IsFile(candidate)) {
                file.path = candidate;
                break;
            }
        }
    }
}

std::vector<int> SourceMap::FilesFor(const std::string& a_strPath) const
{
    std::vector<int> exact, named;
    const std::string name = BaseName(a_strPath);
    for (size_t i = 0; i < m_vFiles.size(); ++i) {
        if (!m_vFiles[i].path.empty() && m_vFiles[i].path == a_strPath) exact.push_back(int(i));
        if (!name.empty() && BaseName(m_vFiles[i].name) == name) named.push_back(int(i));
    }
    // Exact path matches win over name matches. A path ending in '/' has an empty base name and
    // matches by name nothing.
    return exact.empty() ? named : exact;
}

std::optional<SourcePlacement> SourceMap::Place(int a_nFile, int32_t a_nLine) const
{
    if (a_nFile < 0 || size_t(a_nFile) >= m_vFiles.size()) return std::nullopt;
    for (const SourceLine& line : m_vFiles[size_t(a_nFile)].lines) {
        if (line.number >= a_nLine && line.code) return SourcePlacement{line.number, uint16_t(line.address)};
    }
    return std::nullopt;
}

std::optional<SourceLocation> SourceMap::Locate(uint16_t a_address) const
{
    const auto found = m_mapCode.find(a_address);
    if (found == m_mapCode.end()) return std::nullopt;
    return found->second;
}

std::string SourceMap::Text(int a_nFile) const
{
    std::string text;
    int32_t next = 1;
    // at() throws std::out_of_range for an index outside the files.
    for (const SourceLine& line : m_vFiles.at(size_t(a_nFile)).lines) {
        for (; next < line.number; ++next) text += '\n';
        if (line.number < next) continue;
        text += line.text;
        text += '\n';
        next = line.number + 1;
    }
    return text;
}
