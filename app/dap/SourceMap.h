// SourceMap: the source files behind the project's assembler listing, and the way between
// their lines and program addresses.
//
// The listing has one numbered line per source line, in the order the assembler read them:
// column 0 holds the INCLUDE depth (blank for the main file), columns 1-5 the line's
// number in its own file, columns 15 on the code bytes (or an EQU's "=value") and column 28
// on the source text. The lines of an included file follow the INCLUDE line that brought
// them in, one level deeper; the file's name is the quoted name on that line. The main
// file's name is given, or else the first name ending in ".asm" in the listing's title
// lines, or else the listing's own name with ".asm". Addresses are the listing reader's
// (ListFileRead), taken line for line, so a line has the address the debugger's listing
// shows for it.
//
// A line "has code" when it carries an address and code bytes: a label alone, an EQU, a
// DS reservation or a comment has none. A break point on a line without code moves to the
// next line of the same file that has code. An address is located at the first line with
// code that carries it, in listing order. Code in the bank window shares its addresses
// with every bank, as the listing and the break point list do.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ListFileRead;

struct SourceLine {
    int32_t number = 0;   // in its own file, from 1
    int32_t address = -1; // -1 without one
    bool code = false;
    std::string text;     // the source text as the listing shows it
};

struct SourceFile {
    std::string name;  // as the INCLUDE line names it, or the main file's name
    int parent = -1;   // the including file's index, -1 for the main file
    std::string path;  // where it is on disk; empty while not found
    std::vector<SourceLine> lines; // in listing order (rising numbers)
};

struct SourceLocation {
    int file = -1;
    int32_t line = 0;
};

struct SourcePlacement {
    int32_t line = 0; // where the break point landed
    uint16_t address = 0;
};

class SourceMap {
public:
    // Reads the listing at a_strListing, whose lines a_listing holds, and the files of its
    // lines. a_strMainName: the main source file's name, or empty to take it from the
    // listing. False, with an empty map and a_strError set, when the listing cannot be read
    // or its numbered lines do not match a_listing's.
    bool Build(const std::string& a_strListing, const ListFileRead& a_listing, const std::string& a_strMainName,
               std::string& a_strError);
    void Clear();

    // Finds each file on disk: the main file in a_folders (in order), an included file next
    // to the file that included it, then in a_folders. A file already found stays.
    void FindFiles(const std::vector<std::string>& a_folders);
    // The editor names a file: it is taken as where that file is.
    void SetPath(int a_nFile, const std::string& a_strPath) { m_vFiles.at(size_t(a_nFile)).path = a_strPath; }

    const std::vector<SourceFile>& Files() const { return m_vFiles; }
    // The files a path names: those found at exactly that path, else those with its name.
    std::vector<int> FilesFor(const std::string& a_strPath) const;
    // The first line with code from a_nLine on in file a_nFile.
    std::optional<SourcePlacement> Place(int a_nFile, int32_t a_nLine) const;
    // The line of the code at a_address.
    std::optional<SourceLocation> Locate(uint16_t a_address) const;
    // The file's text as the listing holds it, one line per source line.
    std::string Text(int a_nFile) const;

private:
    std::vector<SourceFile> m_vFiles;
    std::map<uint16_t, SourceLocation> m_mapCode; // first line with code per address
};

// The last part of a path (after the last '/').
std::string BaseName(const std::string& a_strPath);
