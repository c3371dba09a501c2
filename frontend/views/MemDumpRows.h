// The lines of a memory dump as runs of text with their colours, in the order they are
// drawn from the left edge:
//   header  "      00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F", black on yellow;
//   a row   "%04x " address, " %02X" for bytes 0-7, "-", "%02X " for bytes 8-15, then the
//           16 bytes as characters. Address, spaces and "-" are silver on black; bytes
//           4-7 and 12-15 have a navy background; a byte that differs from the snapshot is
//           red on white, in the hexadecimal and the character column alike.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

struct DumpRun {
    QString text;
    QColor fg;
    QColor bg;
};
using DumpLine = std::vector<DumpRun>;

namespace DumpColors {
inline const QColor HEADER_TEXT{0, 0, 0};
inline const QColor HEADER_BACK{255, 255, 0};
inline const QColor TEXT{192, 192, 192};
inline const QColor BACK{0, 0, 0};
inline const QColor BACK_ALT{0, 0, 128};
inline const QColor CHANGED_TEXT{255, 0, 0};
inline const QColor CHANGED_BACK{255, 255, 255};
} // namespace DumpColors

// Columns of a row: the byte cells begin at column 6; the character column at 54.
constexpr int DUMP_FIRST_BYTE_COLUMN = 6;
constexpr int DUMP_LAST_BYTE_COLUMN = 53;
constexpr int DUMP_CHAR_COLUMN = 54;

DumpLine DumpHeader();
// The row of the 16 bytes from a_nAddr (at most 0xFFF0), read from both 64 KB arrays.
DumpLine DumpRow(const uint8_t* a_pMemory, const uint8_t* a_pSnapshot, uint32_t a_nAddr);
// The character column's form of a byte: "." for 00H, 07H-1FH and 80H-FFH, else the
// character of that code.
QChar DumpCharacter(uint8_t a_byte);
// All runs of a line joined.
QString DumpLineText(const DumpLine& a_line);
