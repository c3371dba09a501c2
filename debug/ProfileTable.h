// ProfileTable: the cycle profile per symbol, as the "Profile" window shows it and
// tevrin-run --profile writes it.
//
// A symbol's range runs from its address to the next symbol's (the last one's to the end
// of the address space); where several symbols share an address, the first by name names
// the range. Addresses below the first symbol, or all of them when there is no map, form
// the row "(no symbol)"; the halted CPU's cycles the row "(halted)". Rows with nothing
// counted are left out. The rows' cycles add up to the profile's total exactly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CycleProfile;

inline constexpr const char* PROFILE_NO_SYMBOL = "(no symbol)";
inline constexpr const char* PROFILE_HALTED = "(halted)";

struct ProfileRow {
    std::string symbol;
    int32_t address = -1; // the range's first address; -1 for "(no symbol)" and "(halted)"
    uint64_t calls = 0;
    uint64_t instructions = 0;
    uint64_t cycles = 0;
};

// The rows, the most cycles first (then by address).
std::vector<ProfileRow> BuildProfileTable(const CycleProfile& a_profile,
                                          const std::map<std::string, int32_t>& a_symbols);

// A row's cycles in percent of a_total (0 when a_total is 0).
double ProfileShare(const ProfileRow& a_row, uint64_t a_total);
// The share as the table shows it: "12.34".
std::string FormatProfileShare(const ProfileRow& a_row, uint64_t a_total);

// The table as CSV: the header line "symbol,calls,instructions,cycles,share" and one line
// a row; a symbol with a comma or a quote is quoted.
std::string FormatProfileCsv(const std::vector<ProfileRow>& a_rows);
// Writes FormatProfileCsv as the file a_strPath, whole or not at all (OutputFile); 0 or an
// errno value.
int32_t WriteProfileCsv(const std::string& a_strPath, const std::vector<ProfileRow>& a_rows);
