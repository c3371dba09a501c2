/*
 * Read and Write subtract the register base from the chip address and dispatch on the offset. The
 * data port and the line-buffer port both go through ModeRead and ModeWrite, which apply the
 * current mode to the value and move that port's pointer. Modes 4 and 5 share one handshake flag
 * that alternates reads and writes, and control or pointer writes reset that flag. SaveState
 * writes the registers and then only the non-zero 4 KiB pages of each bank. RestoreState parses
 * and checks all of it before it changes any member.
 */
#include "plugins/display/model/QvController.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace {

constexpr uint32_t ADDRESS_MASK = QvController::BANK_SIZE - 1; // 22 bits
constexpr uint32_t HALF_ADDRESS_MASK = ADDRESS_MASK >> 1;      // 21 bits: doubling drops bit 21
constexpr uint32_t COLUMN_MASK = 0x7F;                          // 7 bits
constexpr uint32_t HALF_COLUMN_MASK = COLUMN_MASK >> 1;
constexpr uint8_t NOTHING = 0xFF; // what a refused or write-only read gives

// How a mode moves a pointer after the access it allows.
uint32_t Advance(uint32_t a_pointer, uint32_t a_mask) { return (a_pointer + 1) & a_mask; }
// With the data masks, 0x300001 & 0x1FFFFF is 0x100001, and doubled it is 0x200002; the top bit is
// dropped before the shift, so the result stays within 22 bits. For a column, 69 & 0x3F is 5, and
// doubled it is 10.
uint32_t Double(uint32_t a_pointer, uint32_t a_halfMask) { return (a_pointer & a_halfMask) << 1; }

} // namespace

// Throws std::bad_alloc if either bank cannot be allocated, so a constructed controller always has
// both banks.
QvController::QvController()
{
    for (auto& bank : m_banks) {
        // calloc gives zero-filled banks, so a fresh controller saves no bank pages at all.
        bank.reset(static_cast<uint8_t*>(std::calloc(BANK_SIZE, 1)));
        if (!bank) throw std::bad_alloc();
    }
    // Any seed will do: the dots of a fresh controller are noise.
    m_randomState = std::random_device{}() | 1u;
    // Reset draws the line-buffer noise from m_randomState, so it must run after the seed is set.
    Reset();
}

void QvController::Reset()
{
    m_column = 0;
    m_page = 0;
    m_startLine = 0;
    m_address = 0;
    m_mode = 1;
    m_rows = 32;
    m_columns = 64;
    // Each of the 320 cells takes the top 8 bits of the next generator state, so each reset shows
    // a new dot pattern.
    for (uint8_t& cell : m_lineBuffer) {
        // xorshift32: cheap, and never stuck at zero with an odd seed.
        m_randomState ^= m_randomState << 13;
        m_randomState ^= m_randomState >> 17;
        m_randomState ^= m_randomState << 5;
        cell = uint8_t(m_randomState >> 24);
    }
}

namespace {

// 0x400000 / 0x1000 = 1024 pages per bank.
constexpr uint32_t STATE_PAGES = QvController::BANK_SIZE / QvController::STATE_PAGE_SIZE;

bool IsZeroPage(const uint8_t* a_pPage)
{
    return std::all_of(a_pPage, a_pPage + QvController::STATE_PAGE_SIZE, [](uint8_t b) { return b == 0; });
}

} // namespace

// The field order here is the layout that RestoreState reads back, so changing one means changing
// the other.
void QvController::SaveState(ByteWriter& a_out) const
{
    a_out.Put<uint32_t>(m_regBase);
    a_out.PutBytes(m_lineBuffer.data(), m_lineBuffer.size());
    a_out.Put<uint32_t>(m_currentBank);
    a_out.Put<uint32_t>(m_address);
    a_out.Put<uint32_t>(m_column);
    a_out.Put<uint32_t>(m_page);
    a_out.Put<uint32_t>(m_startLine);
    a_out.Put<uint32_t>(m_mode);
    a_out.Put<bool>(m_handshake);
    a_out.Put<uint32_t>(m_columns);
    a_out.Put<uint32_t>(m_rows);
    a_out.Put<bool>(m_displayOn);
    a_out.Put<uint32_t>(m_randomState);
    for (uint32_t b = 0; b < BANK_COUNT; ++b) {
        const uint8_t* bank = Bank(b);
        const size_t countAt = a_out.Size();
        // This is a placeholder for the page count, patched once the bank's non-zero pages have
        // been counted.
        a_out.Put<uint32_t>(0);
        uint32_t count = 0;
        for (uint32_t p = 0; p < STATE_PAGES; ++p) {
            const uint8_t* page = bank + size_t(p) * STATE_PAGE_SIZE;
            if (IsZeroPage(page)) continue;
            // Each saved page is preceded by its index so that restore can put it back in place. A
            // bank of zeros writes only a count of 0.
            a_out.Put<uint32_t>(p);
            a_out.PutBytes(page, STATE_PAGE_SIZE);
            ++count;
        }
        a_out.PatchU32(countAt, count);
    }
}

// Everything is read into locals first, and members change only after the whole input has been
// read and checked, so a rejected state leaves the controller as it was.
bool QvController::RestoreState(ByteReader& a_in)
{
    const uint32_t regBase = a_in.Get<uint32_t>();
    std::array<uint8_t, QV_LINE_BUFFER_SIZE> lineBuffer{};
    a_in.GetBytes(lineBuffer.data(), lineBuffer.size());
    uint32_t values[6];
    // These are in SaveState's order: bank, address, column, page, start line, mode.
    for (uint32_t& v : values) v = a_in.Get<uint32_t>();
    const bool handshake = a_in.Get<bool>();
    const uint32_t columns = a_in.Get<uint32_t>();
    const uint32_t rows = a_in.Get<uint32_t>();
    const bool displayOn = a_in.Get<bool>();
    const uint32_t randomState = a_in.Get<uint32_t>();
    // The saved pages of each bank, found in place, in the order they were written.
    std::array<std::vector<const uint8_t*>, BANK_COUNT> pages;
    for (auto& bankPages : pages) {
        bankPages.assign(STATE_PAGES, nullptr);
        const uint32_t count = a_in.Get<uint32_t>();
        // The count comes from the input, so the loop also stops as soon as the reader is no
        // longer Ok.
        for (uint32_t i = 0; i < count && a_in.Ok(); ++i) {
            const uint32_t index = a_in.Get<uint32_t>();
            const uint8_t* page = a_in.Skip(STATE_PAGE_SIZE);
            // An index past the bank, or one seen twice, marks the reader failed instead of
            // keeping either page.
            if (index >= STATE_PAGES || bankPages[index] != nullptr) a_in.Fail();
            else bankPages[index] = page;
        }
    }
    // The pointers and sizes as the register logic keeps them: anything else was not
    // written by SaveState.
    if (!a_in.Done() || (values[0] >= BANK_COUNT) || values[1] > ADDRESS_MASK || values[2] > COLUMN_MASK ||
        values[3] >= QV_PAGES || values[4] >= QV_RING_ROWS || values[5] > 7 || (columns != 64 && columns != 80) ||
        (rows != 32 && rows != 16) || randomState == 0)
        return false;

    // The checks have passed, so the state is committed. A zero generator state was refused above
    // because xorshift never leaves zero.
    m_regBase = regBase;
    m_lineBuffer = lineBuffer;
    m_currentBank = values[0];
    m_address = values[1];
    m_column = values[2];
    m_page = values[3];
    m_startLine = values[4];
    m_mode = values[5];
    m_handshake = handshake;
    m_columns = columns;
    m_rows = rows;
    m_displayOn = displayOn;
    m_randomState = randomState;
    for (uint32_t b = 0; b < BANK_COUNT; ++b) {
        uint8_t* bank = Bank(b);
        for (uint32_t p = 0; p < STATE_PAGES; ++p) {
            uint8_t* page = bank + size_t(p) * STATE_PAGE_SIZE;
            // Pages missing from the state must end up zero, because SaveState skipped them only
            // for being zero.
            if (const uint8_t* saved = pages[b][p]) std::memcpy(page, saved, STATE_PAGE_SIZE);
            // Reading an untouched page costs nothing: only pages written since are cleared.
            else if (!IsZeroPage(page)) std::memset(page, 0, STATE_PAGE_SIZE);
        }
    }
    return true;
}

QvFrame QvController::Frame() const
{
    QvFrame frame;
    frame.lineBuffer = m_lineBuffer;
    frame.startLine = m_startLine;
    frame.columns = m_columns;
    frame.rows = m_rows;
    frame.displayOn = m_displayOn;
    return frame;
}

uint8_t QvController::Read(uint32_t a_address)
{
    // Offsets are unsigned. With base 0x30, address 0x34 gives REG_DATA, while 0x20 wraps to
    // 0xFFFFFFF0 and reads 0xFF. Only the data and line ports are readable.
    switch (a_address - m_regBase) {
    case REG_DATA: return ReadData();
    case REG_LINE: return ReadLine();
    default: return NOTHING;
    }
}

void QvController::Write(uint32_t a_address, uint8_t a_value)
{
    // Offset 8, offsets past 9 and addresses below the base are ignored.
    switch (a_address - m_regBase) {
    case REG_CONTROL: WriteControl(a_value); break;
    case REG_ADDRESS_HIGH:
        // Three writes build the 22-bit address: high 0x12, middle 0x34 and low 0x56 give
        // 0x123456. Only 6 bits of the high byte are kept.
        m_address = (m_address & 0xFFFFu) | (uint32_t(a_value & 0x3F) << 16);
        ApplyHandshakeRule();
        break;
    case REG_ADDRESS_MIDDLE:
        // The mask keeps bits 16-21 and the low byte.
        m_address = (m_address & ~0xFF00u) | (uint32_t(a_value) << 8);
        ApplyHandshakeRule();
        break;
    case REG_ADDRESS_LOW:
        m_address = (m_address & ~0xFFu) | a_value;
        ApplyHandshakeRule();
        break;
    case REG_DATA: WriteData(a_value); break;
    case REG_COLUMN:
        m_column = a_value & COLUMN_MASK;
        ApplyHandshakeRule();
        break;
    case REG_LINE: WriteLine(a_value); break;
    // Only bit 0 selects the bank.
    case REG_BANK: m_currentBank = a_value & 1; break;
    // The start line is a ring row, 0-31.
    case REG_START_LINE: m_startLine = a_value & (QV_RING_ROWS - 1); break;
    default: break;
    }
}

// Bits 0-1 are the page, bit 2 selects 80 x 16, bits 4-6 are the mode and bit 7 turns the display
// on; bit 3 is ignored. For example, 0xA0 gives page 0, mode 2, 64 x 32 and display on.
void QvController::WriteControl(uint8_t a_value)
{
    m_page = a_value & 0x03;
    m_mode = (a_value >> 4) & 0x07;
    // Entering mode 4 allows a read first, and entering mode 5 allows a write first.
    if (m_mode == 4) m_handshake = false;
    if (m_mode == 5) m_handshake = true;
    const bool wide = (a_value & 0x04) != 0;
    m_columns = wide ? 80 : 64;
    m_rows = wide ? 16 : 32;
    m_displayOn = (a_value & 0x80) != 0;
}

// Setting a pointer restarts the read/write turn of modes 4 and 5.
void QvController::ApplyHandshakeRule()
{
    if (m_mode == 4) m_handshake = false;
    if (m_mode == 5) m_handshake = true;
}

// The access modes, the same for the data banks and the line buffer: what a read gives
// and how a read or write moves the port's pointer (a_pointer, wrapping at a_mask; the
// doubling modes wrap at a_halfMask).
uint8_t QvController::ModeRead(uint8_t a_value, uint32_t& a_pointer, uint32_t a_mask, uint32_t a_halfMask)
{
    // Mode 1 reads in place, mode 3 reads and advances, and mode 7 reads and doubles. In modes 4
    // and 5 a read is allowed only while the handshake is clear, and it then sets the handshake;
    // in mode 5 the read also advances. Write-only modes 0, 2 and 6 read 0xFF.
    switch (m_mode) {
    case 1: return a_value;
    case 3: a_pointer = Advance(a_pointer, a_mask); return a_value;
    case 4:
        if (m_handshake) return NOTHING;
        m_handshake = true;
        return a_value;
    case 5:
        if (m_handshake) return NOTHING;
        a_pointer = Advance(a_pointer, a_mask);
        m_handshake = true;
        return a_value;
    case 7: a_pointer = Double(a_pointer, a_halfMask); return a_value;
    default: return NOTHING;
    }
}

void QvController::ModeWrite(uint8_t a_value, uint8_t& a_cell, uint32_t& a_pointer, uint32_t a_mask,
                             uint32_t a_halfMask)
{
    // Mode 0 writes in place, mode 2 writes and advances, and mode 6 writes and doubles. Mode 4
    // writes only while the handshake is set, advances and clears it, so it cycles read, write,
    // advance. Mode 5 writes without advancing, so it cycles write, then read and advance. Modes
    // 1, 3 and 7 ignore writes.
    switch (m_mode) {
    case 0: a_cell = a_value; break;
    case 2:
        a_cell = a_value;
        a_pointer = Advance(a_pointer, a_mask);
        break;
    case 4:
        if (!m_handshake) break;
        a_cell = a_value;
        a_pointer = Advance(a_pointer, a_mask);
        m_handshake = false;
        break;
    case 5:
        if (!m_handshake) break;
        a_cell = a_value;
        m_handshake = false;
        break;
    case 6:
        a_cell = a_value;
        a_pointer = Double(a_pointer, a_halfMask);
        break;
    default: break;
    }
}

uint8_t QvController::ReadData()
{
    // The address pointer wraps from 0x3FFFFF back to 0 within the current bank.
    return ModeRead(Bank(m_currentBank)[m_address], m_address, ADDRESS_MASK, HALF_ADDRESS_MASK);
}

void QvController::WriteData(uint8_t a_value)
{
    ModeWrite(a_value, Bank(m_currentBank)[m_address], m_address, ADDRESS_MASK, HALF_ADDRESS_MASK);
}

uint8_t QvController::ReadLine()
{
    // Columns 80-127 exist for the pointer but hold no cells.
    const bool inside = m_column < QV_PAGE_COLUMNS;
    // For example, page 2, column 5 reads cell 2 * 80 + 5 = 165.
    const uint8_t value = inside ? m_lineBuffer[m_page * QV_PAGE_COLUMNS + m_column] : NOTHING;
    // The column pointer wraps from 127 to 0, passing through the 48 columns that hold no cells.
    return ModeRead(value, m_column, COLUMN_MASK, HALF_COLUMN_MASK);
}

void QvController::WriteLine(uint8_t a_value)
{
    const bool inside = m_column < QV_PAGE_COLUMNS;
    uint8_t scratch = 0;
    // Writes to columns 80-127 land in a throwaway byte, yet the mode still moves the column.
    uint8_t& cell = inside ? m_lineBuffer[m_page * QV_PAGE_COLUMNS + m_column] : scratch;
    ModeWrite(a_value, cell, m_column, COLUMN_MASK, HALF_COLUMN_MASK);
}
