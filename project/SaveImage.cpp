/*
 * Saves chip memory to a file and reads the offset the dialog gives. SaveImage checks the offset,
 * writes the tail of ChipMemory through OutputFile and commits it, and reports each failure with
 * ShowError. ImageOffsetFromText turns hexadecimal text into an offset. A value too large for 32
 * bits becomes 0xFFFFFFFF, which SaveImage then refuses.
 */
#include "project/SaveImage.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/OutputFile.h"
#include "utility/LException.h"
#include "utility/ValueText.h"

namespace {

std::string WithPath(const char* a_zFormat, const std::string& a_strPath)
{
    // The first snprintf only measures the text; the +1 leaves room for the terminator. For
    // example "Can't create %s file." with "a.bin" needs 20 + 1 bytes.
    std::vector<char> text(std::snprintf(nullptr, 0, a_zFormat, a_strPath.c_str()) + 1u);
    std::snprintf(text.data(), text.size(), a_zFormat, a_strPath.c_str());
    return text.data();
}

} // namespace

bool SaveImage(const Chip& a_chip, const std::string& a_strPath, uint32_t a_offset, INotifier& a_notifier)
{
    // An offset of 0xFFFF still writes 1 byte; 0x10000 or more is refused before any file is
    // created.
    if (a_offset >= CHIP_MEMORY_SIZE) {
        ShowError(a_notifier, "Offset location is too large, must be less than FFFFH.");
        return false;
    }
    // Whole or not at all: a full disk never leaves a short image, and an image already
    // there stays as it was.
    OutputFile file(a_strPath);
    if (file.Open() != 0) {
        ShowError(a_notifier, WithPath("Can't create %s file.", a_strPath));
        return false;
    }
    // For example an offset of 0x8000 writes 0x10000 - 0x8000 = 0x8000 bytes.
    const size_t count = CHIP_MEMORY_SIZE - a_offset;
    file.Write(std::string_view(reinterpret_cast<const char*>(a_chip.ChipMemory + a_offset), count));
    // Only Commit's result is checked; the Write call's result is not.
    if (file.Commit() != 0) {
        ShowError(a_notifier, "Saving file error, hard disk drive is full or crash.");
        return false;
    }
    return true;
}

bool ImageOffsetFromText(const std::string& a_strText, uint32_t& a_offset, INotifier& a_notifier)
{
    try {
        // Digits past the eighth significant one cannot fit 32 bits.
        size_t first = a_strText.find_first_not_of('0');
        if (first == std::string::npos) first = a_strText.size();
        const std::string digits = a_strText.substr(first);
        const int32_t value = HexStrToInt(digits.c_str(), static_cast<int32_t>(digits.size()));
        a_offset = digits.size() > 8 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
        return true;
    } catch (const LException&) {
        ShowError(a_notifier, "Please input Hexadecimal data.");
        return false;
    }
}
