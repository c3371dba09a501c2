// A display controller standing in for the QV5820 plug-in, enough of it to check what a
// program draws: the control register (page, mode), the data address and the line-buffer
// column, data reads in modes 1 and 3 from a data bank the test fills, and line-buffer
// writes in modes 0 and 2.
#pragma once

#include <cstdint>
#include <vector>

#include "simio/SimIO.h"

class FakeDisplayController {
public:
    // Read and Write subtract this from the bus address, so 0x30 is register 0 and 0x36 is
    // register 6. An address below it wraps to a huge register number, which reads 0xFF and is
    // ignored on write.
    static constexpr uint32_t REG_BASE = 0x30;
    // Columns per page in m_line: page 2, column 5 is byte 2 * 80 + 5 = 165.
    static constexpr uint32_t PAGE_BYTES = 80;

    // Reads in modes 1 and 3 take their bytes from this bank, indexed by the 22-bit m_address.
    explicit FakeDisplayController(std::vector<uint8_t> a_dataBank) : m_data(std::move(a_dataBank))
    {
        // Owner later recovers this object from the interface pointer. That is why copying is
        // deleted: a copy's owner would still point at the original.
        m_object.base.vtbl = &kVtbl;
        m_object.owner = this;
    }
    FakeDisplayController(const FakeDisplayController&) = delete;
    FakeDisplayController& operator=(const FakeDisplayController&) = delete;

    ISimIODisplay* Interface() { return &m_object.base; }

    // Page p, column x of the line buffer: 8 dots, the top one in bit 0.
    uint8_t Cell(uint32_t a_page, uint32_t a_column) const { return m_line[a_page * PAGE_BYTES + a_column]; }
    bool DisplayOn() const { return m_on; }
    // Counts every call to DoWrite, including writes to registers it ignores.
    uint32_t Writes() const { return m_writes; }

private:
    // base must stay the first member, so that the ISimIODisplay* the chip passes back is also the
    // address of the Object that Owner casts it to.
    struct Object {
        ISimIODisplay base;
        FakeDisplayController* owner;
    };
    static FakeDisplayController* Owner(ISimIODisplay* a_self)
    {
        return reinterpret_cast<Object*>(a_self)->owner;
    }

    // Answers 0 for every id and leaves the out pointer untouched.
    static SimIOBool QueryInterface(ISimIODisplay*, SimIOInterfaceId, void**) { return 0; }
    // The size argument is ignored: exactly one byte is read, and the status is always 0.
    static SimIOStatus Read(ISimIODisplay* a_self, uint32_t a_address, uint32_t, uint8_t* a_out)
    {
        *a_out = Owner(a_self)->DoRead(a_address - REG_BASE);
        return 0;
    }
    static SimIOStatus Write(ISimIODisplay* a_self, uint32_t a_address, uint32_t, const uint8_t* a_in)
    {
        Owner(a_self)->DoWrite(a_address - REG_BASE, *a_in);
        return 0;
    }
    static SimIOStatus Reserved3(ISimIODisplay*, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
    static SimIOStatus SetTimer(ISimIODisplay*, SimIOBool) { return 0; }
    static SimIOStatus Reset(ISimIODisplay*, int32_t) { return 0; }
    static SimIOStatus Reserved6(ISimIODisplay*, uint32_t) { return 0; }
    static SimIOStatus Reserved78(ISimIODisplay*, uint32_t, uint32_t) { return 0; }

    // The table is positional, so the order must match ISimIODisplayVtbl; Reserved78 and Reserved6
    // each fill two slots of matching signature.
    static constexpr ISimIODisplayVtbl kVtbl = {QueryInterface, Read,       Write,     Reserved3,
                                                SetTimer,       Reset,      Reserved6, Reserved78,
                                                Reserved78,     Reserved6};

    // Only register 4 in mode 1 or 3 gives data. An address past the bank, such as 5 in a 3-byte
    // bank, gives 0xFF. Mode 3 steps the address after each read, wrapping 0x3FFFFF to 0; mode 1
    // reads the same byte again.
    uint8_t DoRead(uint32_t a_register)
    {
        if (a_register != 4) return 0xFF;
        if (m_mode != 1 && m_mode != 3) return 0xFF;
        const uint8_t value = m_address < m_data.size() ? m_data[m_address] : 0xFF;
        if (m_mode == 3) m_address = (m_address + 1) & 0x3FFFFF;
        return value;
    }

    void DoWrite(uint32_t a_register, uint8_t a_value)
    {
        ++m_writes;
        switch (a_register) {
        case 0:
            // Bits 0-1 select the page, bits 4-6 the mode and bit 7 turns the display on: 0xA2
            // gives page 2, mode 2, on.
            m_page = a_value & 3;
            m_mode = (a_value >> 4) & 7;
            m_on = (a_value & 0x80) != 0;
            break;
        // Registers 1-3 set the high 6 bits, the middle byte and the low byte of the address:
        // writing 0x01, 0x23 and 0x45 gives 0x012345.
        case 1: m_address = (m_address & 0xFFFF) | (uint32_t(a_value & 0x3F) << 16); break;
        case 2: m_address = (m_address & 0x3F00FF) | (uint32_t(a_value) << 8); break;
        case 3: m_address = (m_address & 0x3FFF00) | a_value; break;
        // The column keeps 7 bits, so it can reach 127, beyond the 80 columns of a page.
        case 5: m_column = a_value & 0x7F; break;
        case 6:
            if (m_mode != 0 && m_mode != 2) break;
            // Columns 80-127 are dropped, so a write never spills into the next page.
            if (m_column < PAGE_BYTES) m_line[m_page * PAGE_BYTES + m_column] = a_value;
            // Mode 2 steps the column after each write, wrapping 127 to 0; mode 0 keeps writing
            // the same column.
            if (m_mode == 2) m_column = (m_column + 1) & 0x7F;
            break;
        default: break;
        }
    }

    std::vector<uint8_t> m_data;
    uint8_t m_line[4 * PAGE_BYTES] = {};
    uint32_t m_page = 0;
    // Starting in mode 1 means data reads work before any control write, while line-buffer writes
    // are ignored until mode 0 or 2 is set.
    uint32_t m_mode = 1;
    uint32_t m_address = 0;
    uint32_t m_column = 0;
    bool m_on = false;
    uint32_t m_writes = 0;
    Object m_object{};
};
