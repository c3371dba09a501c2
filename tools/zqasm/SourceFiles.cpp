/*
 * Path helpers that treat only '/' as a separator, a file-system reader, and a line splitter for
 * the text the reader returns.
 */
#include "tools/zqasm/SourceFiles.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace zqasm {

SourceReader FileSystemReader()
{
    return [](const std::string& a_path, std::string& a_text) {
        struct stat st {};
        // Only an existing regular file is read, so a directory name fails here rather than at the
        // stream.
        if (stat(a_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        // Binary mode keeps CR bytes; SplitLines removes them.
        std::ifstream in(a_path, std::ios::binary);
        if (!in) return false;
        a_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    };
}

std::string FolderOf(const std::string& a_path)
{
    const size_t slash = a_path.find_last_of('/');
    // "src/a.asm" gives "src"; "a.asm" gives "", and so does "/a.asm", whose slash is at index 0.
    return slash == std::string::npos ? std::string() : a_path.substr(0, slash);
}

std::string JoinPath(const std::string& a_folder, const std::string& a_name)
{
    // An absolute name, or any name with an empty folder, is returned unchanged.
    if (a_folder.empty() || (!a_name.empty() && a_name[0] == '/')) return a_name;
    // This avoids a doubled '/' when the folder already ends in one.
    return a_folder.back() == '/' ? a_folder + a_name : a_folder + "/" + a_name;
}

std::string BaseName(const std::string& a_path)
{
    const size_t slash = a_path.find_last_of('/');
    return slash == std::string::npos ? a_path : a_path.substr(slash + 1);
}

std::vector<std::string> SplitLines(const std::string& a_text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A final "\n" leaves start at the end, so there is no empty last line; "a\n\nb" gives three
    // lines and an empty text gives none.
    while (start < a_text.size()) {
        size_t end = a_text.find('\n', start);
        if (end == std::string::npos) end = a_text.size();
        std::string line = a_text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace zqasm
