/*
 * Turns $[LcdMatrix]$ sections of a project file into an LcdMatrixConfig. ReadLcdMatrixConfig
 * splits each entry line of each section into tokens and passes them to ApplyLcdMatrixEntry, which
 * checks each value itself and drops any that fail. ProjectFileName only trims a path to its file
 * name.
 */
#include "plugins/lcd/model/LcdMatrixConfig.h"

#include <climits>

#include "project/ProjectSections.h"
#include "project/ProjectText.h"
#include "utility/ValueText.h"

namespace {

bool IsHexText(const std::string& a_strText)
{
    // Any character outside 0-9, A-F and a-f fails, so "0x1800" or a trailing blank rejects the
    // whole value.
    if (a_strText.empty()) return false;
    for (char c : a_strText) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

// "1..." sets, "0..." clears, anything else leaves the flag.
void ApplyFlag(const std::string& a_strValue, bool& a_bFlag)
{
    // An empty value reads the terminating '\0', which matches neither test, so the flag stays as
    // it was.
    if (a_strValue[0] == '1') a_bFlag = true;
    if (a_strValue[0] == '0') a_bFlag = false;
}

} // namespace

int32_t LenientDecimal(const std::string& a_strText)
{
    size_t i = 0;
    while (i < a_strText.size() && (a_strText[i] == ' ' || a_strText[i] == '\t')) ++i;
    bool negative = false;
    if (i < a_strText.size() && (a_strText[i] == '+' || a_strText[i] == '-')) negative = a_strText[i++] == '-';
    // The negative limit is one larger than the positive one, so negating the clamped magnitude
    // still fits: "-99999999999" gives INT32_MIN and "+12abc" gives 12.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    for (; i < a_strText.size() && a_strText[i] >= '0' && a_strText[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (a_strText[i] - '0');
        if (magnitude > limit) magnitude = limit;
    }
    return int32_t(negative ? -magnitude : magnitude);
}

void ApplyLcdMatrixEntry(const std::vector<std::string>& a_vsTokens, LcdMatrixConfig& a_config)
{
    if (a_vsTokens.empty()) return;
    const std::string& key = a_vsTokens[0];
    // The keys that need no value.
    if (EqualsNoCase(key, "SegToRow")) {
        a_config.segToRow = true;
        return;
    }
    if (EqualsNoCase(key, "SegToColumn")) return;
    if (a_vsTokens.size() < 2) return;
    const std::string& value = a_vsTokens[1];

    if (EqualsNoCase(key, "Width")) {
        const int32_t n = LenientDecimal(value);
        if (n > 0 && n <= LCD_MAX_DOT_SIZE) a_config.dotWidth = n;
    } else if (EqualsNoCase(key, "Height")) {
        const int32_t n = LenientDecimal(value);
        if (n > 0 && n <= LCD_MAX_DOT_SIZE) a_config.dotHeight = n;
    } else if (EqualsNoCase(key, "Space")) {
        const int32_t n = LenientDecimal(value);
        if (n >= 0 && n <= LCD_MAX_DOT_SIZE) a_config.dotSpace = n;
    } else if (EqualsNoCase(key, "SegMirror")) {
        ApplyFlag(value, a_config.segMirror);
    } else if (EqualsNoCase(key, "ComMirror")) {
        ApplyFlag(value, a_config.comMirror);
    } else if (EqualsNoCase(key, "Page")) {
        // A fifth page is dropped silently, while duplicate addresses are kept and each takes a
        // slot.
        if (a_config.pageCount >= LCD_MAX_PAGES || !IsHexText(value)) return;
        a_config.pageAddress[size_t(a_config.pageCount++)] =
            uint32_t(HexStrToInt(value.c_str(), int32_t(value.size())));
    }
}

bool ReadLcdMatrixConfig(const char* a_zProjectPath, LcdMatrixConfig& a_config, ISimIOLog* a_pHost)
{
    if (a_zProjectPath == nullptr) return false;
    ProjectSectionReader reader;
    if (!reader.Open(a_zProjectPath, a_pHost)) return false;
    // Changes collect in a local copy that starts from the defaults. Later sections override
    // earlier values, while pages accumulate across sections up to the limit.
    LcdMatrixConfig config;
    while (reader.FindSection(LCD_MATRIX_HEADER)) {
        std::string line;
        while (reader.NextEntry(line)) ApplyLcdMatrixEntry(SplitEntry(line), config);
    }
    a_config = config;
    return true;
}

std::string ProjectFileName(const std::string& a_strPath)
{
    // "C:\work\a.prj" gives "a.prj", and a trailing separator, as in "dir/", gives an empty name.
    const size_t separator = a_strPath.find_last_of("/\\");
    if (separator != std::string::npos) return a_strPath.substr(separator + 1);
    // This is reached only when there is no separator: "C:a.prj" gives "a.prj".
    const bool drive = a_strPath.size() >= 2 && a_strPath[1] == ':' &&
                       ((a_strPath[0] >= 'A' && a_strPath[0] <= 'Z') || (a_strPath[0] >= 'a' && a_strPath[0] <= 'z'));
    return drive ? a_strPath.substr(2) : a_strPath;
}
