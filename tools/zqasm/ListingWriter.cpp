/*
 * Lays out one assembled line as fixed-column text. A blank header of 28 columns is filled with
 * the include depth, the line number, the address, and either code bytes or a note. The trimmed
 * source follows, and the result is cut into a numbered line plus continuation lines for overlong
 * text and for extra bytes. WriteListing writes a title and a blank line, then every line's pieces
 * in order.
 */
#include "tools/zqasm/ListingWriter.h"

#include <algorithm>
#include <cstdio>

namespace zqasm {

namespace {

constexpr size_t ADDRESS_COLUMN = 10;
constexpr size_t BYTES_COLUMN = 15;
// The shortest numbered line: through column 14, so that "no address" is all blanks.
constexpr size_t MIN_LINE = 15;

// Writes hexadecimal bytes separated by single blanks, starting at a_first, for at most a_count
// bytes, and stops early at the end of the vector; four bytes give "A9 0A 12 34", 11 characters.
std::string ByteRun(const std::vector<uint8_t>& a_bytes, size_t a_first, size_t a_count)
{
    std::string text;
    char hex[4];
    for (size_t i = a_first; i < a_first + a_count && i < a_bytes.size(); ++i) {
        if (!text.empty()) text += ' ';
        std::snprintf(hex, sizeof hex, "%02X", a_bytes[i]);
        text += hex;
    }
    return text;
}

void Put(std::string& a_line, size_t a_column, const std::string& a_text)
{
    // Pads with blanks when the text would run past the end, then overwrites in place.
    if (a_line.size() < a_column + a_text.size()) a_line.resize(a_column + a_text.size(), ' ');
    a_line.replace(a_column, a_text.size(), a_text);
}

} // namespace

std::vector<std::string> FormatListingLine(const ListingLine& a_line)
{
    std::string head(LISTING_SOURCE_COLUMN, ' ');
    // Depths above 9 are all shown as 9, keeping the column one character wide.
    if (a_line.depth > 0) head[0] = char('0' + std::min(a_line.depth, 9));
    char number[8];
    std::snprintf(number, sizeof number, "%5d", a_line.number % 100000);
    Put(head, 1, number);
    if (a_line.address >= 0) {
        char address[8];
        // Masking to 16 bits keeps the address to four digits.
        std::snprintf(address, sizeof address, "%04X", unsigned(a_line.address) & 0xFFFF);
        Put(head, ADDRESS_COLUMN, address);
    }
    if (!a_line.bytes.empty()) {
        Put(head, BYTES_COLUMN, ByteRun(a_line.bytes, 0, LISTING_BYTES_PER_LINE));
    } else if (!a_line.note.empty()) {
        Put(head, BYTES_COLUMN, a_line.note);
    }

    std::string source = a_line.source;
    while (!source.empty() && (source.back() == ' ' || source.back() == '\t')) source.pop_back();
    // Anything Put wrote past column 27, such as a long note, is dropped here.
    std::string full = head.substr(0, LISTING_SOURCE_COLUMN) + source;
    while (full.size() > MIN_LINE && full.back() == ' ') full.pop_back();

    std::vector<std::string> out;
    out.push_back(full.substr(0, LISTING_MAX_LINE));
    const std::string indent(LISTING_CONTINUATION_COLUMN, ' ');
    const size_t room = LISTING_MAX_LINE - LISTING_CONTINUATION_COLUMN;
    // Each continuation carries 106 characters after 20 blanks, so a 300-character line gives the
    // pieces 0-125, 126-231 and 232-299.
    for (size_t at = LISTING_MAX_LINE; at < full.size(); at += room) {
        out.push_back(indent + full.substr(at, room));
    }
    // Bytes beyond the first four go eight per line: 13 bytes give continuation lines holding
    // bytes 4-11 and byte 12.
    for (size_t first = LISTING_BYTES_PER_LINE; first < a_line.bytes.size();
         first += LISTING_BYTES_PER_CONTINUATION) {
        out.push_back(indent + ByteRun(a_line.bytes, first, LISTING_BYTES_PER_CONTINUATION));
    }
    return out;
}

void WriteListing(std::ostream& a_out, const std::vector<ListingLine>& a_lines,
                  const std::string& a_title)
{
    a_out << a_title << "\n\n";
    for (const ListingLine& line : a_lines) {
        for (const std::string& text : FormatListingLine(line)) a_out << text << '\n';
    }
}

} // namespace zqasm
