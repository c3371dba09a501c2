/*
 * Reads the project's QV5820 sections into a controller and view options. ReadQvSections walks
 * every matching section, splits each entry into tokens and passes them to ReadEntry. ReadEntry
 * matches the first token without regard to case and applies a value only after it parses and
 * falls in range. ParseDigits backs both number parsers, and ReadBin checks bank and offset before
 * preloading a bank from a file, passing any problem text to the report callback. Sections are
 * read in file order, so a later entry overwrites an earlier one.
 */
#include "plugins/display/model/QvSection.h"

#include <vector>

#include "plugins/display/model/QvBinFile.h"
#include "plugins/display/model/QvController.h"
#include "project/ProjectPaths.h"
#include "project/ProjectSections.h"
#include "project/ProjectText.h"

namespace {

bool ParseDigits(const std::string& a_strText, uint32_t a_base, uint32_t& a_value)
{
    // Empty text is refused rather than read as zero.
    if (a_strText.empty()) return false;
    uint64_t value = 0;
    for (char c : a_strText) {
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (a_base == 16 && c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        else if (a_base == 16 && c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else return false;
        value = value * a_base + digit;
        // The running value is kept in 64 bits and checked after each digit; it never exceeds
        // UINT32_MAX before the multiply, so value * 16 + 15 cannot overflow. For "100000000" in
        // hexadecimal the ninth digit gives 0x100000000, and the parse fails.
        if (value > UINT32_MAX) return false;
    }
    // a_value is written only on success, so a failed parse leaves the caller's previous value.
    a_value = uint32_t(value);
    return true;
}

void ReadBin(const std::vector<std::string>& a_tokens, const std::string& a_strFolder,
             QvController& a_controller, const QvProblemReport& a_report)
{
    uint32_t bank = 0;
    uint32_t offset = 0;
    // A bin entry needs file, bank and offset after the key; shorter entries, bad digits and
    // out-of-range bank or offset are all dropped without a report.
    if (a_tokens.size() < 4) return;
    if (!ParseHexDigits(a_tokens[2], bank) || !ParseHexDigits(a_tokens[3], offset)) return;
    if (bank >= QvController::BANK_COUNT || offset >= QvController::BANK_SIZE) return;
    std::string problem;
    LoadBinIntoBank(EntryFullPath(a_strFolder, a_tokens[1]), a_controller.Bank(bank), QvController::BANK_SIZE,
                    offset, &problem);
    // The default QvProblemReport is empty, and then problems are dropped.
    if (!problem.empty() && a_report) a_report(problem);
}

void ReadEntry(const std::vector<std::string>& a_tokens, const std::string& a_strFolder,
               QvController& a_controller, QvViewOptions& a_view, const QvProblemReport& a_report)
{
    uint32_t value = 0;
    const std::string& key = a_tokens[0];
    const bool hasValue = a_tokens.size() >= 2;
    if (EqualsNoCase(key, "RegBase")) {
        if (hasValue && ParseHexDigits(a_tokens[1], value)) a_controller.SetRegBase(value);
    } else if (EqualsNoCase(key, "size")) {
        if (hasValue && ParseDecimalDigits(a_tokens[1], value) && value >= 1 && value <= 4)
            a_view.size = int32_t(value);
    } else if (EqualsNoCase(key, "freq")) {
        // Integer division: freq 30 gives 33 ms, 50 gives 20 ms and 119 gives 8 ms.
        if (hasValue && ParseDecimalDigits(a_tokens[1], value) && value > 10 && value < 120)
            a_view.intervalMs = int32_t(1000 / value);
    } else if (EqualsNoCase(key, "bin")) {
        ReadBin(a_tokens, a_strFolder, a_controller, a_report);
    }
}

} // namespace

bool ParseHexDigits(const std::string& a_strText, uint32_t& a_value)
{
    return ParseDigits(a_strText, 16, a_value);
}

bool ParseDecimalDigits(const std::string& a_strText, uint32_t& a_value)
{
    return ParseDigits(a_strText, 10, a_value);
}

void ReadQvSections(ProjectSectionReader& a_reader, const std::string& a_strProjectFolder,
                    QvController& a_controller, QvViewOptions& a_view, const QvProblemReport& a_report)
{
    while (a_reader.FindSection(QV_SECTION_HEADER)) {
        std::string line;
        while (a_reader.NextEntry(line)) {
            const std::vector<std::string> tokens = SplitEntry(line);
            // ReadEntry reads a_tokens[0] without a check, so blank entries must be skipped here.
            if (!tokens.empty()) ReadEntry(tokens, a_strProjectFolder, a_controller, a_view, a_report);
        }
    }
}
