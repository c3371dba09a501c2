// DapMemory: the chip's 64 KB address space as the protocol's memory requests see it.
//
// A memory reference is an address as "0x8000" (what this adapter hands out), or any value
// text (8000H, 32768). readMemory reads ChipMemory directly, without the read side effects
// of the port and display registers, as the memory dump does; bytes past FFFFH are
// unreadable. writeMemory writes byte by byte through the chip's WriteByte, with the side
// effects of a memory edit, and stops at the first byte the chip refuses. disassemble gives
// the disassembler's lines; instructions before the reference are found by walking
// forward from the farthest start that lands exactly on it.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

#include "chip/Chip.h"

class SymbolTool;
class SourceMap;
struct SourceLocation;

QString MemoryReference(uint32_t a_address);
std::optional<int64_t> ReadMemoryReference(const QString& a_strReference);

// The readMemory response body for a_nCount bytes from a_nStart; nothing with a_strError
// set when the request cannot be met.
std::optional<QJsonObject> ReadMemoryBody(const Chip& a_chip, int64_t a_nStart, int64_t a_nCount, QString& a_strError);

struct MemoryWrite {
    int64_t written = 0;  // bytes written
    bool refused = false; // the chip refused the byte after them
};
// Writes a_data from a_nStart; bytes past FFFFH are not written.
MemoryWrite WriteMemoryBytes(Chip& a_chip, int64_t a_nStart, const QByteArray& a_data);

struct DisassemblyRequest {
    int64_t address = 0;         // the reference plus its byte offset
    int64_t instructionOffset = 0;
    int64_t count = 0;
    bool resolveSymbols = false;
};
// Puts the protocol's location and line of a source line into an instruction.
using SourcePlacer = std::function<void(QJsonObject&, const SourceLocation&)>;
// The instructions, each with its source line where the listing has one.
QJsonArray DisassembleInstructions(const Chip& a_chip, const DisassemblyRequest& a_request, const SourceMap& a_map,
                                   const SymbolTool& a_symbols, const SourcePlacer& a_place);
