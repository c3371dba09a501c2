// LcdMatrixConfig: what the project file's $[LcdMatrix]$ section sets — the dot
// geometry, the mirrors and up to four display pages.
//
//     $[LcdMatrix]$
//     Width 3          dot width in pixels, taken only when greater than 0
//     Height 3         dot height, the same
//     Space 1          gap between dots, taken when 0 or greater
//     Page 1800        a display page address, bare hexadecimal digits, at most 4 pages
//     ComMirror 0      "1..." or "0..." sets or clears; anything else leaves it
//     SegMirror 1
//     SegToRow         accepted (the only mapping there is)
//     SegToColumn      accepted, changes nothing
//
// Keys compare without regard to letter case; further tokens are ignored; a bad value is
// ignored without a message. Every $[LcdMatrix]$ section of the file is read in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simio/SimIO.h"

inline constexpr char LCD_MATRIX_HEADER[] = "$[LcdMatrix]$";
inline constexpr int LCD_MAX_PAGES = 4;
// Dot sizes beyond this are refused like bad values: larger dots would only make
// pictures too large to allocate.
inline constexpr int32_t LCD_MAX_DOT_SIZE = 256;

struct LcdMatrixConfig {
    int32_t dotWidth = 1;
    int32_t dotHeight = 1;
    int32_t dotSpace = 0;
    bool segMirror = false;
    bool comMirror = false;
    bool segToRow = true;
    std::array<uint32_t, LCD_MAX_PAGES> pageAddress = {};
    int32_t pageCount = 0;
};

// Applies one entry line, already split into tokens, to a_config.
void ApplyLcdMatrixEntry(const std::vector<std::string>& a_vsTokens, LcdMatrixConfig& a_config);

// Reads every $[LcdMatrix]$ section of the project file into a_config, starting from
// the defaults, from the text the host read when a_pHost offers it. False, with a_config
// untouched, when the file cannot be opened.
bool ReadLcdMatrixConfig(const char* a_zProjectPath, LcdMatrixConfig& a_config, ISimIOLog* a_pHost = nullptr);

// A decimal number read leniently: leading blanks, an optional sign and the digits that
// follow; text that does not begin with a number gives 0. Saturates at the int32 range.
int32_t LenientDecimal(const std::string& a_strText);

// The project file's name as the caption shows it: the text after the last folder
// separator ('/' or '\'); without one, "C:name" gives "name"; otherwise the path itself.
std::string ProjectFileName(const std::string& a_strPath);
