// ReadFileLists: the file-list reader of the project file. It reads the $[LoadFile]$,
// $[ListFile]$ and $[MapFile]$ sections in the entry discipline and hands what they name
// to a sink, so that it depends neither on the chip nor on the views.
//
// Headers are recognised by the first characters of their name only, letter case aside:
// "LoadFile" (8), "ListFile" (8), "MapFile" (7), so $[LoadFiles]$ opens the image list
// too. A header line must end in "]$" as its very last characters; any other line that
// begins with "$[" ends the section before it and starts one that is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/ImageFileList.h"

// Where the file-list reader sends what the project names.
class IProjectFileSink {
public:
    // The file is open and its lists are about to be read: empty the symbol table.
    virtual void ClearSymbols() = 0;
    // Load a program image file at offset into the program image (LoadBinFile). The
    // reader does not act on the result.
    virtual bool LoadImage(const std::string& a_strFullPath, uint32_t a_offset) = 0;
    // A $[ListFile]$ entry: have the listing view read this listing.
    virtual void ListingFile(const std::string& a_strFullPath) = 0;
    // A $[MapFile]$ entry: empty the symbol table and read this symbol file into it.
    virtual void SymbolFile(const std::string& a_strFullPath) = 0;

protected:
    ~IProjectFileSink() = default;
};

// What the file lists leave behind: the loaded image files and the two file names (full
// paths, empty when the project names none).
struct ProjectFileLists {
    ImageFileList images;
    std::string listingFile;
    std::string symbolFile;
};

// False when the project file cannot be opened; a_lists and the sink are then untouched.
// Otherwise a_lists is emptied, the sections are read in file order, and true.
bool ReadFileLists(const char* a_zPath, ProjectFileLists& a_lists, IProjectFileSink& a_sink);
// The same over the project file's text as a project load read it; a_zPath names the
// file (its folder is where relative names start). Always true.
bool ReadFileListsText(const char* a_zPath, std::string_view a_text, ProjectFileLists& a_lists,
                       IProjectFileSink& a_sink);
