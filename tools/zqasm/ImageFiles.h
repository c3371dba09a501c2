// ImageFiles: the raw image files the assembler writes, and where a project loads them.
//
// By default the image goes to one file per part in use, each loaded by a $[LoadFile]$
// entry "file 0 offset" of the project:
//   IMAGE            the fixed ROM, CPU 8000H-FFFFH, 32 KB       offset 38000
//   IMAGE-bankN      bank N (0-13) if any line placed bytes there, 16 KB, offset N x 4000
// ("demo.bin" and "demo-bank1.bin" at 4000). Banks 14 and 15 are the fixed ROM's image
// and go to IMAGE. With the whole-image option, one 256 KB file at offset 0 instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zqasm/ImageBuilder.h"

namespace zqasm {

struct ImageFile {
    std::string path;
    uint32_t offset = 0; // image offset, as the project's $[LoadFile]$ entry names it
    uint32_t size = 0;
};

// "dir/demo.bin", 1 -> "dir/demo-bank1.bin"
std::string BankFileName(const std::string& a_imagePath, uint32_t a_bank);

std::vector<ImageFile> PlanImageFiles(const ImageBuilder& a_image, const std::string& a_imagePath,
                                      bool a_wholeImage);

// False with a message naming the file that could not be written.
bool WriteImageFiles(const ImageBuilder& a_image, const std::vector<ImageFile>& a_files,
                     std::string& a_error);

} // namespace zqasm
