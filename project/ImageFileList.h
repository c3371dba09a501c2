// ImageFileList: the program image files loaded by the current project, in load order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImageFileEntry {
    std::string path;           // full path
    uint32_t offset = 0;        // into the program image, as the project file wrote it
    uint64_t lastWriteTime = 0; // when last loaded (GetFileTimes), compared unsigned
};

using ImageFileList = std::vector<ImageFileEntry>;
