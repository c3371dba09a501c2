/*
 * Builds one disassembly line by writing straight into the caller's buffer through LineWriter,
 * driven by the opcode tables. The length table picks how many bytes are shown, the mnemonic table
 * gives the text, and the addressing mode picks the operand form. Every memory read wraps within
 * the 64 KB space through uint16_t casts. The string overload formats into a local buffer and
 * copies it out.
 */
#include "cpu/Disassembler.h"

#include "chip/RegisterNames.h"
#include "cpu/OpcodeTable.h"

namespace {

// The byte column fits three bytes of three characters each ("hh "), nine in all.
constexpr uint32_t BYTE_COLUMNS = 3;
constexpr uint32_t GAP_BLANKS = 13;

// Appends to a fixed buffer; DISASSEMBLY_LINE_SIZE bounds every line, so no checks.
class LineWriter {
public:
    explicit LineWriter(char* a_out) : m_out(a_out) {}

    void Char(char c) { *m_out++ = c; }
    void End() { *m_out = '\0'; }
    void Text(const char* s)
    {
        while (*s != '\0') *m_out++ = *s++;
    }
    void Blanks(uint32_t n)
    {
        while (n-- > 0) *m_out++ = ' ';
    }
    // Prints at least a_minDigits digits and adds one more while higher nibbles are nonzero, up to
    // eight. Hex(0x1A, 2) gives "1A"; Hex(0x10005, 4) gives "10005".
    void Hex(uint32_t v, uint32_t a_minDigits)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        uint32_t digits = a_minDigits;
        while (digits < 8 && (v >> (4 * digits)) != 0) ++digits;
        while (digits-- > 0) *m_out++ = kDigits[(v >> (4 * digits)) & 0xF];
    }
    void Byte(uint8_t v) { Hex(v, 2); }
    // hhhh, at least four digits: a branch target near the top may need five.
    void Address(uint32_t v) { Hex(v, 4); }
    // A zero-page operand: the register's name, or hhH.
    void ZeroPage(uint8_t z)
    {
        if (const char* name = RegisterName(z)) {
            Text(name);
        } else {
            Byte(z);
            Char('H');
        }
    }
    // "+hhH;" or "-hhH;" then the target as hhhhH.
    void Relative(uint8_t a_offset, int32_t a_target)
    {
        // Offset bytes 0x80-0xFF are negative, so 0xFE prints as "-02".
        if (a_offset < 0x80) {
            Char('+');
            Byte(a_offset);
        } else {
            Char('-');
            Byte(uint8_t(0x100 - a_offset));
        }
        Text("H;");
        // Above 0xFFFF the target is shown as it is; below 0 it wraps to the top, since a
        // negative number has no four- or five-digit form.
        Address(a_target < 0 ? uint32_t(a_target) & 0xFFFF : uint32_t(a_target));
        Char('H');
    }

private:
    char* m_out;
};

} // namespace

uint32_t DisassembleLine(const uint8_t* a_memory, uint16_t a_address, char* a_line)
{
    const uint8_t op = a_memory[a_address];
    const uint8_t b1 = a_memory[uint16_t(a_address + 1)];
    const uint8_t b2 = a_memory[uint16_t(a_address + 2)];
    const uint32_t length = InstructionLengthTable[op];
    // An undefined opcode (table length 0) still takes one byte, so a listing can step past it.
    const uint32_t count = length == 0 ? 1 : length;

    LineWriter w(a_line);
    w.Address(a_address);
    w.Char('-');
    for (uint32_t k = 0; k < count; ++k) {
        w.Byte(a_memory[uint16_t(a_address + k)]);
        w.Char(' ');
    }
    // Pads short instructions so the mnemonic always starts in the same column: one byte gets 3 *
    // (3 - 1) = 6 extra blanks.
    w.Blanks(3 * (BYTE_COLUMNS - count));
    w.Blanks(GAP_BLANKS);
    w.Text(length == 0 ? " DB " : MnemonicTable[op]);
    w.Char(' ');

    // The little-endian word from the two bytes after the opcode, read even when the instruction
    // is shorter and the word goes unused.
    const uint16_t word = uint16_t(b1 | b2 << 8);
    switch (AddressingModeTable[op]) {
    case AddressingMode::Undefined:
        w.Char('#');
        w.Byte(op);
        w.Char('H');
        break;
    case AddressingMode::Implied:
    case AddressingMode::Accumulator: break;
    case AddressingMode::Immediate:
        w.Char('#');
        w.Byte(b1);
        w.Char('H');
        break;
    case AddressingMode::ZeroPage: w.ZeroPage(b1); break;
    case AddressingMode::Absolute:
        w.Address(word);
        w.Char('H');
        break;
    case AddressingMode::AbsoluteX:
        w.Address(word);
        w.Text("H,X");
        break;
    case AddressingMode::ZeroPageIndirect:
        w.Char('(');
        w.ZeroPage(b1);
        w.Char(')');
        break;
    case AddressingMode::AbsoluteIndirect:
        w.Char('(');
        w.Address(word);
        w.Text("H)");
        break;
    // The target counts from the next instruction. At 0x1000 with offset 0xFE it is 0x1000 + 2 - 2
    // = 0x1000, shown as "-02H;1000H".
    case AddressingMode::Relative: w.Relative(b1, int32_t(a_address) + 2 + int8_t(b1)); break;
    case AddressingMode::ZeroPageRelative:
        w.ZeroPage(b1);
        w.Char(',');
        // These instructions are three bytes long, so the branch counts from a_address + 3 and
        // takes its offset from the second operand byte.
        w.Relative(b2, int32_t(a_address) + 3 + int8_t(b2));
        break;
    }
    w.End();
    return count;
}

uint32_t DisassembleLine(const Chip& a_chip, uint16_t a_address, std::string& a_line)
{
    char line[DISASSEMBLY_LINE_SIZE];
    const uint32_t length = DisassembleLine(a_chip.ChipMemory, a_address, line);
    a_line.assign(line);
    return length;
}
