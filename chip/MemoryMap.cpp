// The memory map: access rights, the RAM views and nibble rules of a committed write,
// the debugger's byte writes, program image loading and the bank window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chip/Chip.h"

#include "utility/WholeFile.h"

namespace {

struct AccessEntry {
    uint32_t first, last, rights;
};

// Searched in this order; the first entry that holds an address gives its rights.
constexpr AccessEntry kAccessTable[8] = {
    {0x0001, 0x0025, 0x7}, // registers 0x01-0x25
    {0x0080, 0x01FF, 0xB}, // zero-page and stack-page RAM views
    {0x0800, 0x0B7F, 0xB}, // low-nibble view
    {0x1000, 0x137F, 0xB}, // high-nibble view
    {0x1800, 0x1B7F, 0xB}, // RAM
    {0x4000, 0xFEFF, 0x9}, // bank window and ROM
    {0xFFF0, 0xFFFF, 0x1}, // vector area
    {0x0030, 0x0039, 0x7}, // registers 0x30-0x39 (display controller)
};

constexpr AccessRightsTable BuildAccessRights()
{
    AccessRightsTable t{};
    for (const AccessEntry& e : kAccessTable) {
        for (uint32_t a = e.first; a <= e.last; ++a) {
            if (t.rights[a] == 0) t.rights[a] = uint8_t(e.rights); // an earlier entry wins
        }
    }
    return t;
}

constexpr uint32_t kZeroPageViewSize = RAM_SIZE < 0x80 ? RAM_SIZE : 0x80;
constexpr uint32_t kStackViewSize = RAM_SIZE < 0x100 ? RAM_SIZE : 0x100;
constexpr uint32_t kNibbleViewSize = RAM_SIZE < 0x800 ? RAM_SIZE : 0x800;

// What a committed write at an address does, looked up once per write.
enum WriteClass : uint8_t {
    WRITE_REGISTER,       // the register logic
    WRITE_ZERO_PAGE_VIEW, // RAM seen at 0x80
    WRITE_STACK_VIEW,     // RAM seen at 0x100
    WRITE_RAM,            // the canonical RAM at 0x1800
    WRITE_LOW_NIBBLE,     // the low-nibble view
    WRITE_HIGH_NIBBLE,    // the high-nibble view
    WRITE_UNWRITABLE,     // unmapped, bank window, ROM, vectors: reads back 0xFF
};

struct WriteClassTable {
    uint8_t of[CHIP_MEMORY_SIZE];
};

constexpr WriteClassTable BuildWriteClasses()
{
    WriteClassTable t{};
    for (uint32_t a = 0; a < CHIP_MEMORY_SIZE; ++a) {
        WriteClass c = WRITE_UNWRITABLE;
        if (a <= LAST_REGISTER) c = WRITE_REGISTER;
        else if (a >= ZERO_PAGE_BASE && a < ZERO_PAGE_BASE + kZeroPageViewSize) c = WRITE_ZERO_PAGE_VIEW;
        else if (a >= STACK_PAGE_BASE && a < STACK_PAGE_BASE + kStackViewSize) c = WRITE_STACK_VIEW;
        else if (a >= RAM_BASE && a < RAM_BASE + RAM_SIZE) c = WRITE_RAM;
        else if (a >= LOW_NIBBLE_BASE && a < LOW_NIBBLE_BASE + kNibbleViewSize) c = WRITE_LOW_NIBBLE;
        else if (a >= HIGH_NIBBLE_BASE && a < HIGH_NIBBLE_BASE + kNibbleViewSize) c = WRITE_HIGH_NIBBLE;
        t.of[a] = c;
    }
    return t;
}

constinit const WriteClassTable kWriteClasses = BuildWriteClasses();

} // namespace

// Built at compile time, so that no other static initialiser can see it empty.
constinit const AccessRightsTable g_accessRights = BuildAccessRights();

void Chip::CommitWrite(uint32_t a)
{
    if (a >= CHIP_MEMORY_SIZE) return;
    uint8_t* m = ChipMemory;
    const uint8_t v = m[a];
    uint32_t i = 0; // the RAM index of a view's address
    switch (kWriteClasses.of[a]) {
    case WRITE_REGISTER: {
        // The cycles before this instruction are settled under the byte it stored (a
        // timer count register shows the count until the store replaces it).
        const ScheduleAfterChange schedule(*this);
        m[a] = v;
        WriteRegister(a);
        return;
    }
    case WRITE_ZERO_PAGE_VIEW:
        i = a - ZERO_PAGE_BASE;
        m[RAM_BASE + i] = v;
        m[STACK_PAGE_BASE + i] = v;
        break;
    case WRITE_STACK_VIEW:
        i = a - STACK_PAGE_BASE;
        m[RAM_BASE + i] = v;
        if (i < kZeroPageViewSize) m[ZERO_PAGE_BASE + i] = v;
        break;
    case WRITE_RAM:
        i = a - RAM_BASE;
        if (i < kZeroPageViewSize) m[ZERO_PAGE_BASE + i] = v;
        if (i < kStackViewSize) m[STACK_PAGE_BASE + i] = v;
        break;
    case WRITE_LOW_NIBBLE:
        i = a - LOW_NIBBLE_BASE;
        m[a] = v & 0x0F;
        m[RAM_BASE + i] = uint8_t((m[RAM_BASE + i] & 0xF0) | (v & 0x0F));
        if (i < kZeroPageViewSize) m[ZERO_PAGE_BASE + i] = m[RAM_BASE + i];
        if (i < kStackViewSize) m[STACK_PAGE_BASE + i] = m[RAM_BASE + i];
        return;
    case WRITE_HIGH_NIBBLE:
        i = a - HIGH_NIBBLE_BASE;
        m[a] = v & 0x0F;
        m[RAM_BASE + i] = uint8_t((m[RAM_BASE + i] & 0x0F) | ((v & 0x0F) << 4));
        if (i < kZeroPageViewSize) m[ZERO_PAGE_BASE + i] = m[RAM_BASE + i];
        if (i < kStackViewSize) m[STACK_PAGE_BASE + i] = m[RAM_BASE + i];
        return;
    default:
        m[a] = 0xFF;
        return;
    }
    // A byte of RAM through one of its byte views: both nibble views follow.
    m[LOW_NIBBLE_BASE + i] = v & 0x0F;
    m[HIGH_NIBBLE_BASE + i] = v >> 4;
}

bool Chip::WriteByte(uint32_t address, uint8_t value)
{
    if (address >= CHIP_MEMORY_SIZE) return true;
    ChipMemory[address] = value;
    if (address > LAST_REGISTER) {
        CommitWrite(address);
        return true;
    }
    try {
        CommitWrite(address);
    } catch (...) {
        Errors.ReportCurrentException();
        return false;
    }
    return true;
}

bool Chip::LoadBinFile(const char* path, uint32_t offset, std::string* problem)
{
    if (problem != nullptr) problem->clear();
    if (offset >= PROGRAM_IMAGE_SIZE || path == nullptr) return false;
    // No image is larger than the whole program image; a larger file, or one that is no
    // regular file (a FIFO, a device, a folder), is refused before anything is read.
    std::vector<char> bytes;
    const WholeFileStatus status = ReadWholeFile(path, PROGRAM_IMAGE_SIZE, bytes);
    if (status != WholeFileStatus::Read) {
        if (problem != nullptr) *problem = WholeFileProblem(status, path, PROGRAM_IMAGE_SIZE);
        return false;
    }
    // What does not fit behind the offset is left out.
    std::memcpy(ProgramImage + offset, bytes.data(), std::min<size_t>(bytes.size(), PROGRAM_IMAGE_SIZE - offset));
    std::memcpy(ChipMemory + ROM_BASE, ProgramImage + (PROGRAM_IMAGE_SIZE - 0x8000), 0x8000);
    return true;
}

void Chip::CopyBank(uint32_t bank)
{
    std::memcpy(ChipMemory + BANK_WINDOW_BASE, ProgramImage + (bank & 0x0F) * BANK_SIZE,
                BANK_SIZE);
}
