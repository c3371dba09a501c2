// The steps every whole-file writer of the program shares (AtomicFile, OutputFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace FileWrites {

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& a_strPath);

// Writes all of a_data, going on after interrupted and short writes; 0 or an errno value.
int32_t WriteAll(int a_fd, std::string_view a_data);

// A rename is only durable once the folder's entry list is on disk. Some file systems
// cannot sync a folder; the rename has happened all the same.
void SyncFolder(const std::string& a_strFolder);

} // namespace FileWrites
