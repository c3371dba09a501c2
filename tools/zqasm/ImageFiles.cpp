/*
 * Decides which slices of the built image become files and writes each slice as raw bytes.
 * PlanImageFiles must run after all bytes are placed, because the bank files are chosen by
 * BankUsed.
 */
#include "tools/zqasm/ImageFiles.h"

#include <fstream>

namespace zqasm {

std::string BankFileName(const std::string& a_imagePath, uint32_t a_bank)
{
    const size_t slash = a_imagePath.find_last_of('/');
    const size_t dot = a_imagePath.find_last_of('.');
    // A dot counts only after the last slash and not as the first character of the name, so
    // 'a.b/demo' and 'dir/.rc' get the suffix appended at the end.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? a_imagePath.substr(0, dot) : a_imagePath;
    const std::string extension = hasExtension ? a_imagePath.substr(dot) : std::string();
    return stem + "-bank" + std::to_string(a_bank) + extension;
}

std::vector<ImageFile> PlanImageFiles(const ImageBuilder& a_image, const std::string& a_imagePath,
                                      bool a_wholeImage)
{
    if (a_wholeImage) return {ImageFile{a_imagePath, 0, IMAGE_SIZE}};
    // The fixed ROM file is always planned, even when no byte was placed there.
    std::vector<ImageFile> files{ImageFile{a_imagePath, FIXED_ROM_OFFSET, FIXED_ROM_SIZE}};
    // 38000H / 4000H = 14, so banks 0-13 are checked; banks 14 and 15 are already in the fixed ROM
    // file.
    for (uint32_t bank = 0; bank < FIXED_ROM_OFFSET / IMAGE_BANK_SIZE; ++bank) {
        if (a_image.BankUsed(bank)) {
            files.push_back(ImageFile{BankFileName(a_imagePath, bank), bank * IMAGE_BANK_SIZE,
                                      IMAGE_BANK_SIZE});
        }
    }
    return files;
}

bool WriteImageFiles(const ImageBuilder& a_image, const std::vector<ImageFile>& a_files,
                     std::string& a_error)
{
    for (const ImageFile& f : a_files) {
        std::ofstream out(f.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(a_image.Bytes().data() + f.offset), f.size);
        out.close();
        // The check runs after close so that open and flush failures both count. The loop stops at
        // the first file that fails.
        if (!out) {
            a_error = "cannot write '" + f.path + "'";
            return false;
        }
    }
    return true;
}

} // namespace zqasm
