// QvController: the QV5820 display controller as the firmware sees it through its ten
// I/O addresses — the registers, the 320-byte line buffer (4 pages of 80 columns, each
// byte a column of 8 dots, least significant bit on top) and two 4 MiB data banks reached
// through an auto-incrementing address pointer.
//
//     QvController qv;                      // banks zeroed, controller reset
//     qv.Write(0x30, 0xA0);                 // control: display on, mode 2, page 0
//     qv.Write(0x35, 0);  qv.Write(0x36, 0xFF);   // line-buffer column 0 := 0xFF
//     uint8_t b = qv.Read(0x34);            // data byte from the current bank
//
// Register offsets are chip address − RegBase(). Accesses that the current mode does not
// allow do nothing (writes) or read 0xFF; every index is masked or range-checked, so no
// register traffic can reach outside the buffer or the banks.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "plugins/display/model/QvFrame.h"
#include "utility/ByteStream.h"

class QvController {
public:
    static constexpr uint32_t BANK_SIZE = 0x400000; // 4 MiB, 22 address bits
    static constexpr uint32_t BANK_COUNT = 2;
    static constexpr uint32_t DEFAULT_REG_BASE = 0x30;

    enum Register : uint32_t {
        REG_CONTROL = 0,
        REG_ADDRESS_HIGH = 1,
        REG_ADDRESS_MIDDLE = 2,
        REG_ADDRESS_LOW = 3,
        REG_DATA = 4,
        REG_COLUMN = 5,
        REG_LINE = 6,
        REG_BANK = 7,
        REG_START_LINE = 9,
    };

    QvController();

    // The controller reset: pointers, page, start line, mode 1, 64 x 32 and random dots.
    // The register base, the banks, the bank choice, the handshake and display-on stay.
    void Reset();

    uint8_t Read(uint32_t a_address);
    void Write(uint32_t a_address, uint8_t a_value);

    uint32_t RegBase() const { return m_regBase; }
    void SetRegBase(uint32_t a_base) { m_regBase = a_base; }

    uint8_t* Bank(uint32_t a_index) { return m_banks[a_index & 1].get(); }
    const uint8_t* Bank(uint32_t a_index) const { return m_banks[a_index & 1].get(); }
    std::array<uint8_t, QV_LINE_BUFFER_SIZE>& LineBuffer() { return m_lineBuffer; }

    uint32_t CurrentBank() const { return m_currentBank; }
    uint32_t Address() const { return m_address; }
    uint32_t Column() const { return m_column; }
    uint32_t Page() const { return m_page; }
    uint32_t StartLine() const { return m_startLine; }
    uint32_t Mode() const { return m_mode; }
    bool Handshake() const { return m_handshake; }
    uint32_t Columns() const { return m_columns; }
    uint32_t Rows() const { return m_rows; }
    bool DisplayOn() const { return m_displayOn; }

    // What the picture is made of, copied.
    QvFrame Frame() const;

    // The machine state's part of the controller: registers, pointers, line buffer, the
    // noise generator and the banks, of which only the pages holding something other than
    // zeros are written. RestoreState takes all or nothing.
    static constexpr uint32_t STATE_FORM = 1;
    static constexpr uint32_t STATE_PAGE_SIZE = 0x1000;
    void SaveState(ByteWriter& a_out) const;
    bool RestoreState(ByteReader& a_in);

private:
    struct FreeDeleter {
        void operator()(uint8_t* a_p) const { std::free(a_p); }
    };

    void WriteControl(uint8_t a_value);
    void ApplyHandshakeRule();
    uint8_t ReadData();
    void WriteData(uint8_t a_value);
    uint8_t ReadLine();
    void WriteLine(uint8_t a_value);
    uint8_t ModeRead(uint8_t a_value, uint32_t& a_pointer, uint32_t a_mask, uint32_t a_halfMask);
    void ModeWrite(uint8_t a_value, uint8_t& a_cell, uint32_t& a_pointer, uint32_t a_mask, uint32_t a_halfMask);

    uint32_t m_regBase = DEFAULT_REG_BASE;
    // calloc'ed: untouched pages of a bank cost nothing until the firmware uses them.
    std::array<std::unique_ptr<uint8_t[], FreeDeleter>, BANK_COUNT> m_banks;
    std::array<uint8_t, QV_LINE_BUFFER_SIZE> m_lineBuffer{};
    uint32_t m_currentBank = 0;
    uint32_t m_address = 0;
    uint32_t m_column = 0;
    uint32_t m_page = 0;
    uint32_t m_startLine = 0;
    uint32_t m_mode = 1;
    bool m_handshake = false;
    uint32_t m_columns = 64;
    uint32_t m_rows = 32;
    bool m_displayOn = false;
    uint32_t m_randomState;
};
