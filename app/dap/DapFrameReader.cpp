/*
 * Splits a byte stream into protocol messages by their headers. Feed only appends bytes. Next
 * looks for the end of a header block, reads its Content-Length with ReadHeader and keeps that
 * length in m_nBodyLength, so a later call that finds the whole body returns it without reading
 * the header again. A bad header is dropped with its block and returned as a fault frame, and the
 * bytes after it are read as the next message.
 */
#include "app/dap/DapFrameReader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view HEADER_END = "\r\n\r\n";
constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view CONTENT_LENGTH = "content-length";

std::string_view Trim(std::string_view a_text)
{
    while (!a_text.empty() && (a_text.front() == ' ' || a_text.front() == '\t')) a_text.remove_prefix(1);
    while (!a_text.empty() && (a_text.back() == ' ' || a_text.back() == '\t')) a_text.remove_suffix(1);
    return a_text;
}

bool SameName(std::string_view a_name, std::string_view a_lower)
{
    return a_name.size() == a_lower.size() &&
           std::equal(a_name.begin(), a_name.end(), a_lower.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

DapFrame Fault(std::string a_strText)
{
    DapFrame frame;
    frame.fault = std::move(a_strText);
    return frame;
}

// The body length a header block gives, or the fault it has.
DapFrame ReadHeader(std::string_view a_block, size_t& a_nLength)
{
    std::optional<size_t> length;
    while (!a_block.empty()) {
        // A block with no CR LF left has its rest as the last line; min turns npos into the
        // block's size.
        const size_t end = std::min(a_block.find(LINE_END), a_block.size());
        const std::string_view line = a_block.substr(0, end);
        // min keeps the removal in range when the last line has no CR LF after it.
        a_block.remove_prefix(std::min(a_block.size(), end + LINE_END.size()));
        const size_t colon = line.find(':');
        // A line with no colon, or with nothing before the colon, makes the whole block a fault.
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)).empty())
            return Fault("The header line \"" + std::string(line) + "\" is not \"Name: value\".");
        // Any other field is passed over without its value being looked at.
        if (!SameName(Trim(line.substr(0, colon)), CONTENT_LENGTH)) continue;
        const std::string_view digits = Trim(line.substr(colon + 1));
        // At most nine digits keep the value below 10^9, inside stoul's range, so stoul cannot
        // throw. Leading zeros are taken, so "0042" gives 42.
        const bool number = !digits.empty() && digits.size() <= 9 &&
                            std::all_of(digits.begin(), digits.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (!number) return Fault("The Content-Length \"" + std::string(digits) + "\" is not a byte count.");
        const size_t value = std::stoul(std::string(digits));
        if (value > DapFrameReader::MAX_BODY)
            return Fault("The Content-Length " + std::string(digits) + " is more than this adapter takes.");
        // A repeated Content-Length is accepted when both copies give the same number.
        if (length && *length != value) return Fault("The header gives two different Content-Length values.");
        length = value;
    }
    if (!length) return Fault("The header has no Content-Length.");
    a_nLength = *length;
    DapFrame ok;
    ok.ok = true;
    return ok;
}

} // namespace

std::optional<DapFrame> DapFrameReader::Next()
{
    if (!m_nBodyLength) {
        const size_t end = m_strBuffer.find(HEADER_END);
        if (end == std::string::npos) {
            // Up to MAX_HEADER bytes without the end count as a header still arriving; beyond that
            // the whole buffer is dropped and the fault returned.
            if (m_strBuffer.size() <= MAX_HEADER) return std::nullopt;
            m_strBuffer.clear();
            return Fault("A message header runs on for more than " + std::to_string(MAX_HEADER) +
                         " bytes without its end.");
        }
        size_t length = 0;
        DapFrame header = ReadHeader(std::string_view(m_strBuffer).substr(0, end), length);
        // The block is erased before its result is checked, so a faulty header is gone and the
        // next call starts just after it.
        m_strBuffer.erase(0, end + HEADER_END.size());
        if (!header.ok) return header;
        m_nBodyLength = length;
    }
    // Once the length is known, each call waits here until the body is complete, without looking
    // for the header again.
    if (m_strBuffer.size() < *m_nBodyLength) return std::nullopt;
    DapFrame frame;
    frame.ok = true;
    frame.body = m_strBuffer.substr(0, *m_nBodyLength);
    m_strBuffer.erase(0, *m_nBodyLength);
    // Clearing the length makes the next call read a new header.
    m_nBodyLength.reset();
    return frame;
}

std::string DapFrameBytes(const std::string& a_strBody)
{
    // size() counts bytes, which is what Content-Length gives.
    return "Content-Length: " + std::to_string(a_strBody.size()) + "\r\n\r\n" + a_strBody;
}
