/*
 * Serves the protocol's memory read, memory write and disassembly requests over the chip's 64 KB.
 * Addresses are int64_t, so negative and past-end values that come from offsets can be checked
 * instead of wrapping. DisassembleInstructions first finds the instruction starts, going back with
 * StartsBefore for a negative offset. It then formats each start through DisassembleLine, cuts the
 * line's fixed columns, and adds a label from the symbols and a source place through the caller's
 * SourcePlacer.
 */
#include "app/dap/DapMemory.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/dap/DapVariables.h"
#include "app/dap/SourceMap.h"
#include "cpu/Disassembler.h"
#include "project/SymbolTool.h"

namespace {

constexpr int64_t MEMORY_END = CHIP_MEMORY_SIZE;
// The longest instruction: how far back a start can lie per instruction.
constexpr int64_t LONGEST_INSTRUCTION = 3;
// Columns of a disassembly line: the code bytes, and the mnemonic with its operand.
constexpr size_t BYTES_FIRST = 5, BYTES_WIDTH = 9, MNEMONIC_FIRST = 27, MNEMONIC_WIDTH = 4;

uint32_t Length(const Chip& a_chip, int64_t a_address)
{
    char line[DISASSEMBLY_LINE_SIZE];
    // DisassembleLine's return value is taken as the instruction's byte length, and the text is
    // thrown away.
    return DisassembleLine(a_chip.ChipMemory, uint16_t(a_address), line);
}

// The starts of up to a_nCount instructions before a_nEnd: a walk that lands exactly on it
// when there is one, else the walk from the farthest start, cut at a_nEnd.
std::vector<int64_t> StartsBefore(const Chip& a_chip, int64_t a_nEnd, int64_t a_nCount)
{
    // Each instruction is at most three bytes, so a_nCount instructions start no farther back than
    // 3 × a_nCount. For a_nEnd 100 and a count of 4 the search begins at 88, and never below 0.
    const int64_t farthest = std::max<int64_t>(0, a_nEnd - LONGEST_INSTRUCTION * a_nCount);
    std::vector<int64_t> fallback;
    for (int64_t from = farthest; from < a_nEnd; ++from) {
        std::vector<int64_t> starts;
        int64_t at = from;
        while (at < a_nEnd) {
            starts.push_back(at);
            at += Length(a_chip, at);
        }
        // The walk from the farthest start is kept for the case that no walk lands exactly.
        if (from == farthest) fallback = starts;
        // Starts are tried from the farthest on, so the first walk that hits a_nEnd exactly is the
        // one with the most instructions.
        if (at == a_nEnd) {
            fallback = std::move(starts);
            break;
        }
    }
    // Only the last a_nCount starts, those nearest a_nEnd, are kept.
    if (int64_t(fallback.size()) > a_nCount) fallback.erase(fallback.begin(), fallback.end() - a_nCount);
    return fallback;
}

QJsonObject Invalid(int64_t a_address)
{
    // A negative address shows as 0x0000 in the placeholder.
    return QJsonObject{{"address", QStringLiteral("0x%1").arg(std::max<int64_t>(a_address, 0), 4, 16, QLatin1Char('0'))},
                       {"instruction", ""},
                       {"presentationHint", "invalid"}};
}

} // namespace

QString MemoryReference(uint32_t a_address)
{
    // At least four hex digits are written, so 8000H gives 0x8000.
    return QStringLiteral("0x%1").arg(a_address, 4, 16, QLatin1Char('0'));
}

std::optional<int64_t> ReadMemoryReference(const QString& a_strReference)
{
    const QString text = a_strReference.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        // The text after "0x" is read as hex. "0x" alone or "0xZZ" gives nothing and is not tried
        // with ReadValueText.
        const qlonglong value = text.mid(2).toLongLong(&ok, 16);
        if (ok) return value;
        return std::nullopt;
    }
    if (const std::optional<int32_t> value = ReadValueText(text)) return *value;
    return std::nullopt;
}

std::optional<QJsonObject> ReadMemoryBody(const Chip& a_chip, int64_t a_nStart, int64_t a_nCount, QString& a_strError)
{
    if (a_nCount < 0) {
        a_strError = QStringLiteral("A byte count cannot be negative.");
        return std::nullopt;
    }
    // The start must lie inside the address space, but the count may run past its end.
    if (a_nStart < 0 || a_nStart >= MEMORY_END) {
        a_strError = QStringLiteral("The address %1 is outside the chip's 64 KB.").arg(a_nStart);
        return std::nullopt;
    }
    // For start FFF0H and a count of 32, 16 bytes are read and 16 reported as unreadable.
    const int64_t readable = std::min(a_nCount, MEMORY_END - a_nStart);
    const QByteArray bytes(reinterpret_cast<const char*>(a_chip.ChipMemory + a_nStart), qsizetype(readable));
    // The data goes out as base64, as the readMemory response carries it.
    QJsonObject body{{"address", MemoryReference(uint32_t(a_nStart))}, {"data", QString::fromLatin1(bytes.toBase64())}};
    if (readable < a_nCount) body.insert(QStringLiteral("unreadableBytes"), qint64(a_nCount - readable));
    return body;
}

MemoryWrite WriteMemoryBytes(Chip& a_chip, int64_t a_nStart, const QByteArray& a_data)
{
    MemoryWrite result;
    for (qsizetype i = 0; i < a_data.size() && a_nStart + i < MEMORY_END; ++i) {
        // Bytes before address 0 are skipped and not counted, so 4 bytes written from -2 land
        // their last two at 0 and 1.
        if (a_nStart + i < 0) continue;
        // The first refused byte stops the write, and written counts only the bytes before it.
        if (!a_chip.WriteByte(uint32_t(a_nStart + i), uint8_t(a_data[i]))) {
            result.refused = true;
            break;
        }
        ++result.written;
    }
    return result;
}

QJsonArray DisassembleInstructions(const Chip& a_chip, const DisassemblyRequest& a_request, const SourceMap& a_map,
                                   const SymbolTool& a_symbols, const SourcePlacer& a_place)
{
    // The starts, from a_request.instructionOffset instructions before or after the
    // address on; what lies outside the address space is a placeholder.
    std::vector<int64_t> starts;
    int64_t at = a_request.address;
    int64_t skip = a_request.instructionOffset;
    // Going back needs an address inside the space; from outside it, a negative offset is ignored
    // and the list starts at the address itself.
    if (skip < 0 && at >= 0 && at < MEMORY_END) {
        const std::vector<int64_t> before = StartsBefore(a_chip, at, -skip);
        // When fewer starts exist before the address (near 0), placeholders at -1 fill the front,
        // so the address still sits at index -offset.
        for (int64_t i = int64_t(before.size()); i < -skip; ++i) starts.push_back(-1);
        starts.insert(starts.end(), before.begin(), before.end());
        skip = 0;
    }
    while (int64_t(starts.size()) < a_request.count) {
        // A positive offset steps over that many instructions before any start is kept.
        if (skip > 0) --skip;
        else starts.push_back(at);
        // Outside the space each placeholder takes one byte, so their addresses rise by one.
        at += (at >= 0 && at < MEMORY_END) ? int64_t(Length(a_chip, at)) : 1;
    }

    std::map<int32_t, std::string> labels;
    if (a_request.resolveSymbols) {
        // emplace keeps the first name met for a value, so the order of Symbols decides which name
        // is shown.
        for (const auto& [name, value] : a_symbols.Symbols()) labels.emplace(value, name); // the first name
    }
    QJsonArray out;
    for (int64_t address : starts) {
        if (address < 0 || address >= MEMORY_END) {
            out.append(Invalid(address));
            continue;
        }
        char line[DISASSEMBLY_LINE_SIZE];
        DisassembleLine(a_chip.ChipMemory, uint16_t(address), line);
        const QString text = QString::fromLatin1(line);
        // The line's fixed columns give the code bytes and the mnemonic; the operand starts one
        // column after the mnemonic's width.
        QJsonObject instruction{
            {"address", MemoryReference(uint32_t(address))},
            {"instructionBytes", text.mid(BYTES_FIRST, BYTES_WIDTH).trimmed()},
            {"instruction", (text.mid(MNEMONIC_FIRST, MNEMONIC_WIDTH).trimmed() + QLatin1Char(' ') +
                             text.mid(MNEMONIC_FIRST + MNEMONIC_WIDTH + 1))
                                .trimmed()}};
        if (const auto label = labels.find(int32_t(address)); label != labels.end())
            instruction.insert(QStringLiteral("symbol"), QString::fromStdString(label->second));
        // Only an address the listing knows gets a source place.
        if (const std::optional<SourceLocation> where = a_map.Locate(uint16_t(address))) a_place(instruction, *where);
        out.append(instruction);
    }
    return out;
}
