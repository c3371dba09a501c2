// ImageBuilder: the chip's 256 KB program image as the assembler fills it.
//
// The image is 16 banks of 16 KB. CPU addresses 8000H-FFFFH (the fixed ROM) are image
// offsets 38000H-3FFFFH; the bank window 4000H-7FFFH shows bank n at image offset
// n x 4000H, so code placed there needs a BANK. Nothing else of the address space comes
// from the image. Bytes no line placed are 0FFH, as in an erased ROM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zqasm {

constexpr uint32_t IMAGE_SIZE = 0x40000;
constexpr uint32_t IMAGE_BANK_SIZE = 0x4000;
constexpr uint32_t IMAGE_BANK_COUNT = 16;
constexpr uint32_t FIXED_ROM_OFFSET = 0x38000; // CPU 8000H
constexpr uint32_t FIXED_ROM_SIZE = 0x8000;
constexpr uint8_t IMAGE_FILL = 0xFF;
constexpr int NO_BANK = -1;

class ImageBuilder {
public:
    ImageBuilder();

    // The image offset of CPU address a_address with bank a_bank in the window. False with
    // a message for an address the image does not hold or the CPU cannot read.
    static bool ImageOffset(uint32_t a_address, int a_bank, uint32_t& a_offset, std::string& a_error);

    // Stores one byte; false when an earlier line already placed a byte there.
    bool Place(uint32_t a_offset, uint8_t a_byte);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    bool Written(uint32_t a_offset) const { return m_written[a_offset]; }
    // Whether any byte of bank n (image offsets n x 4000H ...) was placed.
    bool BankUsed(uint32_t a_bank) const;

private:
    std::vector<uint8_t> m_bytes;
    std::vector<bool> m_written;
};

} // namespace zqasm
