/*
 * Turns the chip's CPU state, memory and watch list into DAP variable objects for four numbered
 * scopes, and applies edits typed back into them. ScopeVariables builds each scope's list with the
 * same names that SetScopeVariable later matches. SetScopeVariable parses the value text, finds
 * the named register, flag, I/O register or watch item, and stores the value. It then re-reads the
 * stored value, so the editor is shown what actually stands in the chip.
 */
#include "app/dap/DapVariables.h"

#include <QJsonObject>

#include "chip/RegisterNames.h"
#include "frontend/views/RegisterFields.h"
#include "utility/LException.h"
#include "utility/ValueText.h"

namespace {

constexpr RegField REGISTERS[] = {RegField::PC, RegField::SP, RegField::A, RegField::X};
constexpr RegField FLAGS[] = {RegField::N, RegField::Z, RegField::C, RegField::I,
                              RegField::D, RegField::V, RegField::B};
constexpr const char* CYCLES_NAME = "Cycles";

QJsonObject Variable(const QString& a_strName, const QString& a_strValue, const QString& a_strEvaluate = {},
                     bool a_bReadOnly = false)
{
    // A variablesReference of 0 tells the editor the variable has no children to expand.
    QJsonObject v{{"name", a_strName}, {"value", a_strValue}, {"variablesReference", 0}};
    if (!a_strEvaluate.isEmpty()) v.insert(QStringLiteral("evaluateName"), a_strEvaluate);
    // Only the cycle counter and invalid watch items are marked read-only, and SetScopeVariable
    // refuses both.
    if (a_bReadOnly) v.insert(QStringLiteral("presentationHint"), QJsonObject{{"attributes", QJsonArray{"readOnly"}}});
    return v;
}

QString RegisterText(const CpuState& a_cpu, RegField a_field)
{
    switch (a_field) {
    case RegField::PC: return AddressText(a_cpu.PC);
    case RegField::SP: return ByteText(a_cpu.SP);
    case RegField::A: return ByteText(a_cpu.A);
    case RegField::X: return ByteText(a_cpu.X);
    case RegField::N: return a_cpu.N ? "1" : "0";
    case RegField::Z: return a_cpu.Z ? "1" : "0";
    case RegField::C: return a_cpu.C ? "1" : "0";
    case RegField::I: return a_cpu.I ? "1" : "0";
    case RegField::D: return a_cpu.D ? "1" : "0";
    case RegField::V: return a_cpu.V ? "1" : "0";
    case RegField::B: return a_cpu.B ? "1" : "0";
    }
    // Reached only for a field value outside the listed cases.
    return {};
}

// The registers of the register window that exist, with their names.
template <typename F>
void ForEachIoRegister(F a_visit)
{
    // The bound is inclusive. Addresses whose access rights are 0 do not exist and are skipped. An
    // unnamed one is shown by its address, e.g. 23 as "23H".
    for (uint32_t a = 0; a <= LAST_REGISTER; ++a) {
        if (g_accessRights.rights[a] == 0) continue;
        const char* name = RegisterName(a);
        a_visit(a, name != nullptr ? QString::fromLatin1(name) : ByteText(uint8_t(a)));
    }
}

template <size_t N>
std::optional<RegField> FieldNamed(const RegField (&a_fields)[N], const QString& a_strName)
{
    for (RegField f : a_fields) {
        // An exact, case-sensitive match against the view's field names.
        if (a_strName == QLatin1String(RegFieldName(f))) return f;
    }
    return std::nullopt;
}

std::optional<QString> WriteByteAt(Chip& a_chip, uint32_t a_address, int32_t a_value, QString& a_strError)
{
    // Only the low 8 bits are written: 300 becomes 2CH (300 - 256 = 44).
    if (!a_chip.WriteByte(a_address, uint8_t(a_value))) {
        a_strError = QStringLiteral("The chip refused the write of %1.").arg(AddressText(uint16_t(a_address)));
        return std::nullopt;
    }
    // The byte is read back from memory rather than echoing the value, so write side effects show.
    return ByteText(a_chip.ChipMemory[a_address]);
}

} // namespace

QString ByteText(uint8_t a_value)
{
    // E.g. 10 formats as "0a", padded to two digits, and toUpper gives "0AH". AddressText does the
    // same with four digits: 32768 gives "8000H".
    return QStringLiteral("%1H").arg(a_value, 2, 16, QLatin1Char('0')).toUpper();
}

QString AddressText(uint16_t a_value)
{
    return QStringLiteral("%1H").arg(a_value, 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<int32_t> ReadValueText(const QString& a_strText)
{
    // Surrounding blanks are dropped, so " C000H " reads like "C000H".
    const std::string text = a_strText.trimmed().toStdString();
    try {
        // The decimal form reads up to the NUL, which c_str() provides.
        return StrToIntBySuffix(text.c_str(), int32_t(text.size()));
    } catch (const LException&) {
        return std::nullopt;
    }
}

std::optional<DapScope> ScopeOf(int a_nReference)
{
    // Scope references run 1 to DAP_SCOPE_COUNT because the enum starts at 1. 3 gives IoRegisters,
    // while 0 and 5 give nothing.
    if (a_nReference < 1 || a_nReference > DAP_SCOPE_COUNT) return std::nullopt;
    return DapScope(a_nReference);
}

const char* ScopeName(DapScope a_scope)
{
    switch (a_scope) {
    case DapScope::Registers: return "Registers";
    case DapScope::Flags: return "Flags";
    case DapScope::IoRegisters: return "I/O Registers";
    case DapScope::Watch: return "Watch";
    }
    // Only for a value outside the enum.
    return "";
}

QJsonArray ScopeVariables(DapScope a_scope, const Chip& a_chip, const WatchList& a_watch)
{
    QJsonArray out;
    switch (a_scope) {
    case DapScope::Registers:
        for (RegField f : REGISTERS) out.append(Variable(RegFieldName(f), RegisterText(a_chip.Cpu, f), RegFieldName(f)));
        // The cycle counter has no evaluateName and is read-only, and it is absent from REGISTERS,
        // so SetScopeVariable reports it as not changeable.
        out.append(Variable(CYCLES_NAME, QString::number(a_chip.Per.TotalCycles), {}, true));
        break;
    case DapScope::Flags:
        for (RegField f : FLAGS) out.append(Variable(RegFieldName(f), RegisterText(a_chip.Cpu, f), RegFieldName(f)));
        break;
    case DapScope::IoRegisters:
        ForEachIoRegister([&](uint32_t a_address, const QString& a_strName) {
            // Port C's name is the CPU's program counter's in an expression: its address
            // names it there.
            const QString evaluate = a_strName == QLatin1String("PC") ? AddressText(uint16_t(a_address)) : a_strName;
            QJsonObject v = Variable(a_strName, ByteText(a_chip.ChipMemory[a_address]), evaluate);
            // The memory reference is the address as "0x" and four hex digits, e.g. 0023H gives
            // "0x0023".
            v.insert(QStringLiteral("memoryReference"), QStringLiteral("0x%1").arg(a_address, 4, 16, QLatin1Char('0')));
            out.append(v);
        });
        break;
    case DapScope::Watch:
        for (const WatchItem& item : a_watch.Items()) {
            out.append(Variable(QString::fromStdString(item.name),
                                QString::fromStdString(WatchValueText(item, a_chip.ChipMemory)),
                                QString::fromStdString(item.name), item.invalid));
        }
        break;
    }
    return out;
}

std::optional<QString> SetScopeVariable(DapScope a_scope, const QString& a_strName, const QString& a_strValue,
                                        Chip& a_chip, const WatchList& a_watch, QString& a_strError)
{
    // The text is parsed before the name is looked up but checked only after a match, so an
    // unknown name gets the "no changeable value" error rather than a value-text error.
    const std::optional<int32_t> value = ReadValueText(a_strValue);
    const auto refused = [&] {
        a_strError = QStringLiteral("\"%1\" is not a value text (C000H, 17O, 1010b or 192).").arg(a_strValue);
        return std::nullopt;
    };
    switch (a_scope) {
    case DapScope::Registers:
    case DapScope::Flags: {
        const std::optional<RegField> field =
            a_scope == DapScope::Registers ? FieldNamed(REGISTERS, a_strName) : FieldNamed(FLAGS, a_strName);
        // Breaking out of the switch leads to the error at the end.
        if (!field) break;
        if (!value) return refused();
        StoreRegField(a_chip.Cpu, *field, *value);
        // The re-read text shows the stored form, e.g. a flag given 2 shows as whatever
        // StoreRegField kept.
        return RegisterText(a_chip.Cpu, *field);
    }
    case DapScope::IoRegisters: {
        std::optional<uint32_t> address;
        ForEachIoRegister([&](uint32_t a_address, const QString& a_strRegister) {
            // No early exit: if two registers shared a name, the last one visited would win.
            if (a_strRegister == a_strName) address = a_address;
        });
        if (!address) break;
        if (!value) return refused();
        return WriteByteAt(a_chip, *address, *value, a_strError);
    }
    case DapScope::Watch:
        for (const WatchItem& item : a_watch.Items()) {
            // The first watch item with the name is the one written.
            if (QString::fromStdString(item.name) != a_strName) continue;
            // An item naming no address is refused before its value text is checked.
            if (item.invalid) {
                a_strError = QStringLiteral("\"%1\" names no address of the chip.").arg(a_strName);
                return std::nullopt;
            }
            if (!value) return refused();
            if (!WriteByteAt(a_chip, item.address, *value, a_strError)) return std::nullopt;
            return QString::fromStdString(WatchValueText(item, a_chip.ChipMemory));
        }
        break;
    }
    // Reached for any name not found in its scope. For example, "Q" in Flags gives: Flags has no
    // changeable value named "Q".
    a_strError = QStringLiteral("%1 has no changeable value named \"%2\".").arg(ScopeName(a_scope), a_strName);
    return std::nullopt;
}
