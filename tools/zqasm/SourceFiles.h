// SourceFiles: where the assembler gets its source texts, and the path rules of INCLUDE.
//
// The reader is a function so that the tests can hand in texts from memory; the command
// line reads the file system.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zqasm {

// Fills a_text with the file's bytes; false when it cannot be read.
using SourceReader = std::function<bool(const std::string& a_path, std::string& a_text)>;

SourceReader FileSystemReader();

// The folder part of a path ("" for a bare file name), and a name joined to a folder.
std::string FolderOf(const std::string& a_path);
std::string JoinPath(const std::string& a_folder, const std::string& a_name);

// The file name without its folder.
std::string BaseName(const std::string& a_path);

// The lines of a text: split at LF, a CR before the LF dropped, no empty last line.
std::vector<std::string> SplitLines(const std::string& a_text);

} // namespace zqasm
