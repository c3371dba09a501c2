// ListingWriter: the listing file, in the layout the debugger's listing reader reads.
//
// Columns from 0:
//   0       INCLUDE depth: blank for the main file, 1-9 inside included files
//   1-5     the line number in its own file, right-aligned
//   6-9     blanks
//   10-13   the line's address in 4 hexadecimal digits; 7-14 all blank when it has none
//   14      blank
//   15-25   up to 4 code bytes ("A9 0A"), or an EQU's value ("=0080")
//   28-     the source line as written
// More code bytes follow on continuation lines: 20 blanks, then up to 8 bytes from column
// 20. A line longer than 126 characters (the reader takes lines in pieces of 127) goes on
// in continuation lines too, which the reader joins back without a separator. The file
// opens with a title; the reader starts at the line numbered 1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/zqasm/Assembly.h"

namespace zqasm {

constexpr size_t LISTING_SOURCE_COLUMN = 28;
constexpr size_t LISTING_MAX_LINE = 126;
constexpr size_t LISTING_CONTINUATION_COLUMN = 20;
constexpr size_t LISTING_BYTES_PER_LINE = 4;
constexpr size_t LISTING_BYTES_PER_CONTINUATION = 8;

// The file lines of one listing line: the numbered line, then its continuation lines.
std::vector<std::string> FormatListingLine(const ListingLine& a_line);

void WriteListing(std::ostream& a_out, const std::vector<ListingLine>& a_lines,
                  const std::string& a_title);

} // namespace zqasm
