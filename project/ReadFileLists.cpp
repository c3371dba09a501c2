/*
 * Reads the file-list sections in one pass with EntryLineReader, tracking which section it is in.
 * Each image entry is loaded through the sink at once and recorded with its last-write time.
 * Listing and map entries overwrite the stored name and notify the sink every time, so the last
 * entry wins. The lists are emptied and ClearSymbols is called before any entry is read, and
 * relative names are resolved against ProjectFolder(a_zPath).
 */
#include "project/ReadFileLists.h"

#include <vector>

#include "project/LineDisciplines.h"
#include "project/ProjectPaths.h"
#include "project/ProjectText.h"
#include "utility/FileInfo.h"
#include "utility/LException.h"
#include "utility/ValueText.h"
#include "utility/WholeFile.h"

namespace {

enum class Section { Other, LoadFile, ListFile, MapFile };

Section SectionOf(const std::string& a_strHeader)
{
    // Only a prefix of the name after "$[" is compared, so the trailing "]$" does not matter.
    const char* name = a_strHeader.c_str() + 2;
    if (PrefixEqualsNoCase(name, "LoadFile", 8)) return Section::LoadFile;
    if (PrefixEqualsNoCase(name, "ListFile", 8)) return Section::ListFile;
    if (PrefixEqualsNoCase(name, "MapFile", 7)) return Section::MapFile;
    return Section::Other;
}

// One $[LoadFile]$ entry. False when the rest of the section is to be skipped: the
// offset is not plain hexadecimal, or the file's time cannot be read (it is missing).
bool LoadImageEntry(const std::vector<std::string>& a_tokens, const std::string& a_strFolder,
                    ProjectFileLists& a_lists, IProjectFileSink& a_sink)
{
    // An entry with fewer than three tokens is ignored, but the section goes on.
    if (a_tokens.size() < 3) return true;
    const std::string& offsetText = a_tokens[2];
    uint32_t offset = 0;
    try {
        // HexStrToInt throws on text that is not hexadecimal; that stops the reading of the rest
        // of the section.
        offset = static_cast<uint32_t>(
            HexStrToInt(offsetText.c_str(), static_cast<int32_t>(offsetText.size())));
    } catch (const LException&) {
        return false;
    }
    // An entry whose second token does not begin with '0' is passed over without loading, and the
    // section goes on.
    if (a_tokens[1][0] != '0') return true;
    std::string path = EntryFullPath(a_strFolder, a_tokens[0]);
    // The image goes to the sink before its time is read. An entry whose time cannot be read has
    // therefore been loaded, but it is left out of images, and the section's later entries are
    // skipped.
    a_sink.LoadImage(path, offset);
    uint64_t lastWrite = 0;
    try {
        GetFileTimes(path.c_str(), nullptr, nullptr, &lastWrite);
    } catch (const LException&) {
        return false;
    }
    // This recorded time is what ImageFilesChanged compares against.
    a_lists.images.push_back(ImageFileEntry{path, offset, lastWrite});
    return true;
}

} // namespace

bool ReadFileLists(const char* a_zPath, ProjectFileLists& a_lists, IProjectFileSink& a_sink)
{
    std::string text;
    // Any status other than Read returns before anything is cleared, so a_lists and the sink are
    // left untouched.
    if (ReadWholeFile(a_zPath, PROJECT_FILE_LIMIT, text) != WholeFileStatus::Read) return false;
    return ReadFileListsText(a_zPath, text, a_lists, a_sink);
}

bool ReadFileListsText(const char* a_zPath, std::string_view a_text, ProjectFileLists& a_lists,
                       IProjectFileSink& a_sink)
{
    EntryLineReader reader;
    reader.OpenText(a_text);

    a_lists.images.clear();
    a_lists.listingFile.clear();
    a_lists.symbolFile.clear();
    a_sink.ClearSymbols();

    const std::string folder = ProjectFolder(a_zPath);
    Section section = Section::Other;
    bool skipRestOfLoadFile = false;
    std::string line;
    while (reader.Next(line)) {
        if (line.compare(0, 2, "$[") == 0) {
            // A "$[" line that does not end in "]$" is no header of ours; it still ends
            // the section before it, so that its entries are never taken for that
            // section's entries.
            section = IsSectionHeader(line) ? SectionOf(line) : Section::Other;
            // Every header re-enables image entries, so a later $[LoadFile]$ is read even after an
            // earlier one was cut short.
            skipRestOfLoadFile = false;
            continue;
        }
        switch (section) {
        case Section::Other:
            break;
        case Section::LoadFile:
            if (!skipRestOfLoadFile) {
                skipRestOfLoadFile = !LoadImageEntry(SplitEntry(line), folder, a_lists, a_sink);
            }
            break;
        case Section::ListFile: {
            std::vector<std::string> tokens = SplitEntry(line);
            if (tokens.empty()) break;
            // Each entry replaces the previous name and is sent on to the sink.
            a_lists.listingFile = EntryFullPath(folder, tokens[0]);
            a_sink.ListingFile(a_lists.listingFile);
            break;
        }
        case Section::MapFile: {
            std::vector<std::string> tokens = SplitEntry(line);
            if (tokens.empty()) break;
            a_lists.symbolFile = EntryFullPath(folder, tokens[0]);
            a_sink.SymbolFile(a_lists.symbolFile);
            break;
        }
        }
    }
    // Reading text cannot fail, so the result is always true.
    return true;
}
