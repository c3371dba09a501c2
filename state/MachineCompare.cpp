/*
 * Finds the first place where two machine snapshots differ and names it as text. Chip records are
 * decoded and walked field by field through the shared ChipFields visitors, so a difference is
 * reported by field name. Memory and device bytes are scanned for their first unequal byte,
 * printed in hex. Parts are checked in a fixed order (chip record, memory, program image,
 * devices), and the first mismatch found is the answer.
 */
#include "state/MachineCompare.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "state/ChipFields.h"

namespace {

// Gives uppercase hex padded to at least a_digits digits, with a trailing H. Hex(0x1805, 4) gives
// "1805H"; a wider value is printed whole, not cut.
std::string Hex(uint64_t a_value, int a_digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llXH", a_digits, static_cast<unsigned long long>(a_value));
    return text;
}

// The first byte where two runs differ, named by a_zWhat; empty when they are equal.
std::string FirstByte(const char* a_zWhat, const uint8_t* a_one, const uint8_t* a_other, size_t a_nSize)
{
    for (size_t i = 0; i < a_nSize; ++i) {
        if (a_one[i] != a_other[i])
            return std::string(a_zWhat) + "[" + Hex(i, 4) + "] " + Hex(a_one[i], 2) + " / " + Hex(a_other[i], 2);
    }
    return {};
}

// Visits the fields of a_one and a_other side by side.
struct FieldComparer {
    std::string difference;

    template <typename T>
    void Compare(const char* a_zName, const T& a_one, const T& a_other)
    {
        // Only the first difference is kept: once one is found, every later field is passed over.
        if (!difference.empty()) return;
        if constexpr (std::is_array_v<T>) {
            // Arrays are compared byte by byte over their full size, naming the first differing
            // index.
            difference = FirstByte(a_zName, a_one, a_other, sizeof a_one);
        } else if (a_one != a_other) {
            difference = std::string(a_zName) + " " + Hex(uint64_t(a_one), 2) + " / " + Hex(uint64_t(a_other), 2);
        }
    }
};

template <typename Record, typename VisitAll>
std::string CompareRecords(const Record& a_one, const Record& a_other, VisitAll a_visitAll)
{
    // The fields of both records in the same order: collect a_other's, then walk a_one's.
    std::vector<const void*> others;
    // Each visit call sees one field at a time, so a_other's field addresses are stored first and
    // matched to a_one's by position. This relies on a_visitAll listing the same fields, of the
    // same types, in the same order for both records.
    a_visitAll(a_other, [&](const char*, const auto& f) { others.push_back(&f); });
    FieldComparer comparer;
    size_t i = 0;
    a_visitAll(a_one, [&](const char* a_zName, const auto& f) {
        using T = std::remove_cvref_t<decltype(f)>;
        comparer.Compare(a_zName, f, *static_cast<const T*>(others[i++]));
    });
    return comparer.difference;
}

} // namespace

std::string FirstDifference(const MachineSnapshot& a_one, const MachineSnapshot& a_other)
{
    // Equal chip bytes skip the decode entirely; only records that differ are named field by
    // field.
    if (a_one.chip != a_other.chip) {
        // Named by field: decode both.
        ChipRecord one;
        ChipRecord other;
        if (DecodeChipRecord(a_one.chip, one) && DecodeChipRecord(a_other.chip, other)) {
            std::string d = CompareRecords(one.Cpu, other.Cpu,
                                           [](const CpuState& c, auto&& v) { VisitCpuFields(c, v); });
            // CPU fields are compared before peripheral fields, so a CPU difference hides any
            // peripheral one.
            if (d.empty())
                d = CompareRecords(one.Per, other.Per,
                                   [](const PeripheralState& p, auto&& v) { VisitPeripheralFields(p, v); });
            if (!d.empty()) return d;
        }
        // No CPU or peripheral field differs here, so the difference lies in the rest of the
        // record, the statistics and the random text. This text is also returned when either
        // record does not decode.
        return "the register statistics or the power-on random generator";
    }
    if (a_one.memory != a_other.memory) {
        // The sizes are checked first, so FirstByte never reads past the shorter buffer.
        if (a_one.memory.size() != a_other.memory.size()) return "ChipMemory size";
        return FirstByte("ChipMemory", a_one.memory.data(), a_other.memory.data(), a_one.memory.size());
    }
    if (a_one.image != a_other.image) return "ProgramImage";
    if (a_one.devices.size() != a_other.devices.size()) return "the number of devices";
    // Devices are matched by index, not by name, so the same devices in another order are reported
    // as a difference.
    for (size_t i = 0; i < a_one.devices.size(); ++i) {
        const DeviceState& x = a_one.devices[i];
        const DeviceState& y = a_other.devices[i];
        if (x.name != y.name || x.saved != y.saved || x.version != y.version) return "device " + x.name;
        if (x.bytes != y.bytes) {
            if (x.bytes.size() != y.bytes.size()) return "the state size of device " + x.name;
            return FirstByte(("device " + x.name).c_str(), x.bytes.data(), y.bytes.data(), x.bytes.size());
        }
    }
    return {};
}

std::string FirstDifference(const Chip& a_one, const Chip& a_other)
{
    // Null devices means the chips are compared without any device state.
    return FirstDifference(CaptureMachine(a_one, nullptr), CaptureMachine(a_other, nullptr));
}
