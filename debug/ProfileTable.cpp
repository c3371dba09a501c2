/*
 * Groups a cycle profile's per-address counts into one row per symbol range and formats the rows
 * as CSV. SymbolStarts turns the map into sorted, unique range starts. BuildProfileTable sweeps
 * every address once into those rows, appends the halted row, drops empty rows and sorts the rest.
 * The CSV functions take these rows, computing shares of the cycles the rows themselves add up to.
 */
#include "debug/ProfileTable.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "debug/CycleProfile.h"
#include "platform/OutputFile.h"

namespace {

// The symbols in the address space by address; the first name by name where several share one.
std::vector<std::pair<uint32_t, const std::string*>> SymbolStarts(const std::map<std::string, int32_t>& a_symbols)
{
    std::vector<std::pair<uint32_t, const std::string*>> starts;
    for (const auto& [name, value] : a_symbols) {
        // A value outside the address space, such as 10000H, starts no range.
        if (value >= 0 && uint32_t(value) < CycleProfile::ADDRESS_COUNT) starts.emplace_back(uint32_t(value), &name);
    }
    // The map iterates by name, so a stable sort keeps the first name first.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique keeps the first of each run of equal addresses, so of "Alias" and "Sub" at 8010H only
    // "Alias" stays. The name pointers point into a_symbols.
    starts.erase(std::unique(starts.begin(), starts.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 starts.end());
    return starts;
}

std::string CsvField(const std::string& a_text)
{
    // Only a field containing a comma, quote, CR or LF is quoted, with each inner quote doubled,
    // so odd,"name" becomes "odd,""name""".
    if (a_text.find_first_of(",\"\r\n") == std::string::npos) return a_text;
    std::string quoted = "\"";
    for (char c : a_text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::vector<ProfileRow> BuildProfileTable(const CycleProfile& a_profile, const std::map<std::string, int32_t>& a_symbols)
{
    const auto starts = SymbolStarts(a_symbols);
    std::vector<ProfileRow> rows(starts.size() + 1);
    rows[0].symbol = PROFILE_NO_SYMBOL;
    for (size_t i = 0; i < starts.size(); ++i) {
        rows[i + 1].symbol = *starts[i].second;
        rows[i + 1].address = int32_t(starts[i].first);
    }
    // One sweep: row r covers the addresses from its symbol up to the next one.
    size_t next = 0; // the first symbol above the current address
    for (uint32_t a = 0; a < CycleProfile::ADDRESS_COUNT; ++a) {
        while (next < starts.size() && starts[next].first <= a) ++next;
        // next counts the starts at or below a, so rows[next] is the row of starts[next - 1].
        // While a lies below every start, it is row 0, "(no symbol)".
        ProfileRow& row = rows[next];
        const uint16_t at = uint16_t(a);
        row.calls += a_profile.Calls(at);
        row.instructions += a_profile.Instructions(at);
        row.cycles += a_profile.Cycles(at);
    }
    ProfileRow halted;
    halted.symbol = PROFILE_HALTED;
    halted.cycles = a_profile.HaltedCycles();
    rows.push_back(std::move(halted));

    // This runs after the halted row is appended, so a profile that never halted shows no
    // "(halted)" row.
    std::erase_if(rows, [](const ProfileRow& r) { return r.calls == 0 && r.instructions == 0 && r.cycles == 0; });
    std::stable_sort(rows.begin(), rows.end(), [](const ProfileRow& a, const ProfileRow& b) {
        if (a.cycles != b.cycles) return a.cycles > b.cycles;
        // Ties in cycles go by address, and the stable sort keeps "(no symbol)" ahead of
        // "(halted)" when both tie at -1.
        return a.address < b.address;
    });
    return rows;
}

double ProfileShare(const ProfileRow& a_row, uint64_t a_total)
{
    return a_total == 0 ? 0.0 : 100.0 * double(a_row.cycles) / double(a_total);
}

std::string FormatProfileShare(const ProfileRow& a_row, uint64_t a_total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ProfileShare(a_row, a_total));
    return text;
}

std::string FormatProfileCsv(const std::vector<ProfileRow>& a_rows)
{
    uint64_t total = 0;
    // Shares are of these rows' cycles rather than of a profile, and an empty list gives the
    // header alone.
    for (const ProfileRow& row : a_rows) total += row.cycles;
    std::string csv = "symbol,calls,instructions,cycles,share\n";
    for (const ProfileRow& row : a_rows) {
        csv += CsvField(row.symbol) + ',' + std::to_string(row.calls) + ',' + std::to_string(row.instructions) + ',' +
               std::to_string(row.cycles) + ',' + FormatProfileShare(row, total) + '\n';
    }
    return csv;
}

int32_t WriteProfileCsv(const std::string& a_strPath, const std::vector<ProfileRow>& a_rows)
{
    return OutputFile::WriteWhole(a_strPath, FormatProfileCsv(a_rows));
}
