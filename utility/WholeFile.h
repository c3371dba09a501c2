// WholeFile: a file that a user names (a project, and every file a project names) read
// whole, in one go, never waiting and never growing without bound.
//
// The file is opened without blocking, so that a FIFO with no writer cannot hold the
// program; only a regular file is read (a FIFO, a device such as /dev/zero, a socket or a
// folder is refused); a file larger than the caller's limit is refused before anything is
// allocated, and the read stops at the limit should the file grow while it is read. A
// failed allocation is a result like any other, never an exception.
//
//     std::string text;
//     const WholeFileStatus status = ReadWholeFile(path, PROJECT_FILE_LIMIT, text);
//     if (status != WholeFileStatus::Read) log(WholeFileProblem(status, path, PROJECT_FILE_LIMIT));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most bytes each kind of file is read with: far beyond any real one, small enough
// that a read can never take the machine's memory.
inline constexpr uint64_t PROJECT_FILE_LIMIT = 256ull << 20; // the project file
inline constexpr uint64_t LISTING_FILE_LIMIT = 64ull << 20;  // the assembler listing
inline constexpr uint64_t MAP_FILE_LIMIT = 64ull << 20;      // the linker's map

enum class WholeFileStatus {
    Read,       // the whole file is in the text
    CannotOpen, // missing, not reachable or not readable
    NotRegular, // a FIFO, a device, a socket or a folder
    TooLarge,   // more than the limit
    ReadFault,  // the system failed to read it
    NoMemory,   // no memory for its text
};

// Reads the whole file into a_text (replaced; emptied on a failure). Bytes are kept as
// they are: no line-end translation, NUL bytes included.
WholeFileStatus ReadWholeFile(const char* a_zPath, uint64_t a_limit, std::string& a_text);
// The same into a block whose bytes never move when the block is moved (a text store that
// other records point into).
WholeFileStatus ReadWholeFile(const char* a_zPath, uint64_t a_limit, std::vector<char>& a_block);

// The load report's text for a status that was not Read, naming the file and, for a
// file too large, the limit; empty for Read and CannotOpen (a missing file is no problem
// worth a word).
std::string WholeFileProblem(WholeFileStatus a_status, const std::string& a_strPath, uint64_t a_limit);
