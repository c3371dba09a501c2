/*
 * Builds a memory dump's header and rows as coloured text runs: DumpRow emits an address run, then
 * one run for each space and each two-digit byte, then one run for each character, colouring a
 * byte by whether it matches the snapshot and, when it does, by its group of four.
 */
#include "frontend/views/MemDumpRows.h"

namespace {

using namespace DumpColors;

// Bytes 4-7 and 12-15 stand on navy so that the row reads in groups of four.
const QColor& ByteBack(int a_nIndex)
{
    // Bit 2 of the index picks the group: index 5 has it and stands on navy, index 9 does not.
    return (a_nIndex & 4) != 0 ? BACK_ALT : BACK;
}

} // namespace

DumpLine DumpHeader()
{
    return {{QStringLiteral("      00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F"), HEADER_TEXT, HEADER_BACK}};
}

QChar DumpCharacter(uint8_t a_byte)
{
    if (a_byte == 0x00 || (a_byte >= 0x07 && a_byte <= 0x1F) || a_byte >= 0x80) return QLatin1Char('.');
    return QChar(a_byte);
}

DumpLine DumpRow(const uint8_t* a_pMemory, const uint8_t* a_pSnapshot, uint32_t a_nAddr)
{
    const QString space = QStringLiteral(" ");
    DumpLine line;
    // One address run, 16 space and byte runs on each side of the "-", the "-" itself and 16
    // characters: 1 + 16 + 1 + 16 + 16 = 50 runs.
    line.reserve(3 * 16 + 2);
    line.push_back({QString::asprintf("%04x ", unsigned(a_nAddr)), TEXT, BACK});
    auto pushByte = [&](int i) {
        const uint8_t byte = a_pMemory[a_nAddr + i];
        const QString text = QString::asprintf("%02X", unsigned(byte));
        if (byte != a_pSnapshot[a_nAddr + i]) {
            line.push_back({text, CHANGED_TEXT, CHANGED_BACK});
        } else {
            line.push_back({text, TEXT, ByteBack(i)});
        }
    };
    for (int i = 0; i < 8; ++i) {
        line.push_back({space, TEXT, BACK});
        pushByte(i);
    }
    line.push_back({QStringLiteral("-"), TEXT, BACK});
    for (int i = 8; i < 16; ++i) {
        pushByte(i);
        line.push_back({space, TEXT, BACK});
    }
    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = a_pMemory[a_nAddr + i];
        const bool changed = byte != a_pSnapshot[a_nAddr + i];
        line.push_back({QString(DumpCharacter(byte)), changed ? CHANGED_TEXT : TEXT, changed ? CHANGED_BACK : BACK});
    }
    return line;
}

QString DumpLineText(const DumpLine& a_line)
{
    QString text;
    for (const DumpRun& run : a_line) text += run.text;
    return text;
}
