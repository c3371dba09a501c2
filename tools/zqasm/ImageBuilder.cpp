/*
 * Turns CPU addresses into offsets in the program image and stores bytes there. A parallel flag
 * vector makes each offset writable at most once, so overlapping lines are caught. The image
 * starts as IMAGE_FILL everywhere, and BankUsed reads the same flags to tell which banks hold
 * placed bytes.
 */
#include "tools/zqasm/ImageBuilder.h"

#include "tools/zqasm/ValueFormat.h"

namespace zqasm {

namespace {

constexpr uint32_t BANK_WINDOW_START = 0x4000;
constexpr uint32_t FIXED_ROM_START = 0x8000;
// The access table has no entry for these: the CPU can neither read nor run them.
constexpr uint32_t NO_MEMORY_START = 0xFF00;
constexpr uint32_t NO_MEMORY_END = 0xFFEF;

} // namespace

ImageBuilder::ImageBuilder() : m_bytes(IMAGE_SIZE, IMAGE_FILL), m_written(IMAGE_SIZE, false) {}

bool ImageBuilder::ImageOffset(uint32_t a_address, int a_bank, uint32_t& a_offset,
                               std::string& a_error)
{
    if (a_address >= 0x10000) {
        a_error = "bytes beyond FFFFH";
        return false;
    }
    // This range lies inside the fixed ROM, so it must be rejected before the mapping below.
    if (a_address >= NO_MEMORY_START && a_address <= NO_MEMORY_END) {
        a_error = "bytes at " + AddressText(a_address) +
                  ": FF00H-FFEFH is no memory the CPU can read or run";
        return false;
    }
    if (a_address >= FIXED_ROM_START) {
        // Example: C123H maps to 38000H + 4123H = 3C123H.
        a_offset = FIXED_ROM_OFFSET + (a_address - FIXED_ROM_START);
        return true;
    }
    if (a_address >= BANK_WINDOW_START) {
        if (a_bank == NO_BANK) {
            a_error = "bytes at " + AddressText(a_address) +
                      " are in the bank window: choose their bank with BANK first";
            return false;
        }
        // Example: bank 3 with address 4100H maps to 3 x 4000H + 100H = C100H.
        a_offset = uint32_t(a_bank) * IMAGE_BANK_SIZE + (a_address - BANK_WINDOW_START);
        return true;
    }
    a_error = "bytes at " + AddressText(a_address) +
              " are outside the program image (4000H-7FFFH with BANK, 8000H-FFFFH)";
    return false;
}

bool ImageBuilder::Place(uint32_t a_offset, uint8_t a_byte)
{
    // A repeat placement returns false and keeps the first byte. a_offset must come from
    // ImageOffset, because no bound is checked here.
    if (m_written[a_offset]) return false;
    m_written[a_offset] = true;
    m_bytes[a_offset] = a_byte;
    return true;
}

bool ImageBuilder::BankUsed(uint32_t a_bank) const
{
    const uint32_t start = a_bank * IMAGE_BANK_SIZE;
    for (uint32_t i = start; i < start + IMAGE_BANK_SIZE; ++i) {
        if (m_written[i]) return true;
    }
    return false;
}

} // namespace zqasm
