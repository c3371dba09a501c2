/*
 * Turns a typed or hovered text into a value by trying three kinds of name in turn: the CPU's
 * registers and flags, then the I/O register names, then the watch list's symbol and address rule.
 * A CPU value carries no memory reference. The other two kinds give the memory byte with a
 * reference to its address.
 */
#include "app/dap/DapEvaluate.h"

#include "app/dap/DapMemory.h"
#include "app/dap/DapVariables.h"
#include "chip/RegisterNames.h"

namespace {

std::optional<QString> CpuValue(const QString& a_strName, const CpuState& a_cpu)
{
    // Upper-casing lets pc, Pc and PC all match.
    const QString name = a_strName.toUpper();
    if (name == QLatin1String("PC")) return AddressText(a_cpu.PC);
    if (name == QLatin1String("SP")) return ByteText(a_cpu.SP);
    if (name == QLatin1String("A")) return ByteText(a_cpu.A);
    if (name == QLatin1String("X")) return ByteText(a_cpu.X);
    const bool flags[] = {a_cpu.N, a_cpu.Z, a_cpu.C, a_cpu.I, a_cpu.D, a_cpu.V, a_cpu.B};
    const int flag = QStringLiteral("NZCIDVB").indexOf(name);
    // The size check keeps a text such as "NZ" from matching, since indexOf would find it at 0.
    // For "C" the index is 2, which picks flags[2], the carry.
    if (name.size() == 1 && flag >= 0) return flags[flag] ? QStringLiteral("1") : QStringLiteral("0");
    return std::nullopt;
}

DapValue ByteAt(const Chip& a_chip, uint32_t a_address)
{
    return DapValue{QStringLiteral("%1 at %2").arg(ByteText(a_chip.ChipMemory[a_address]), AddressText(uint16_t(a_address))),
                    MemoryReference(a_address)};
}

} // namespace

std::optional<DapValue> EvaluateText(const QString& a_strText, const Chip& a_chip, const WatchList& a_watch,
                                     QString& a_strError)
{
    const QString text = a_strText.trimmed();
    // CPU names are tried first, so "PC" is the program counter and never port C.
    if (const std::optional<QString> value = CpuValue(text, a_chip.Cpu)) return DapValue{*value, {}};
    for (uint32_t r = 0; r < REGISTER_NAME_COUNT; ++r) {
        // An I/O register's number is its address, so r itself is the byte read.
        if (text == QLatin1String(RegisterName(r))) return ByteAt(a_chip, r);
    }
    const WatchItem item = a_watch.MakeWatchItem(text.toStdString());
    if (!item.invalid) return ByteAt(a_chip, item.address);
    // Leading and trailing blanks are trimmed off before the text is quoted.
    a_strError = QStringLiteral("\"%1\" is no register, no symbol of the map and no address below 10000H.").arg(text);
    return std::nullopt;
}
