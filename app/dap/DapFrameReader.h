// DapFrameReader: the Debug Adapter Protocol's base framing, taken from a byte stream.
//
// A message is a header block and a body: header lines "Name: value", each ended by CR LF,
// the block ended by an empty line (so CR LF CR LF), then exactly Content-Length bytes of
// JSON. Content-Length is required and is decimal digits; field names are compared without
// regard to letter case, other fields (Content-Type) are passed over. A header block that
// breaks these rules is one fault: it is dropped up to its end and the stream goes on with
// the next message, so that one bad message never ends a session.
//
// The reader only splits the stream; it neither reads JSON nor knows any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct DapFrame {
    bool ok = false;
    std::string body;  // the message's JSON text, when ok
    std::string fault; // what was wrong with the header, when not ok
};

class DapFrameReader {
public:
    // A header block longer than this without its end is a fault (and dropped whole).
    static constexpr size_t MAX_HEADER = 8192;
    // The longest body taken; a longer Content-Length is a fault.
    static constexpr size_t MAX_BODY = 16u << 20;

    void Feed(const char* a_pData, size_t a_nSize) { m_strBuffer.append(a_pData, a_nSize); }
    // The next whole message or header fault, in stream order; nothing while the bytes so
    // far end inside a message.
    std::optional<DapFrame> Next();

private:
    std::string m_strBuffer;
    // The body length of a header block already taken, while its body is incomplete.
    std::optional<size_t> m_nBodyLength;
};

// One message as it goes out: "Content-Length: N\r\n\r\n" and the body.
std::string DapFrameBytes(const std::string& a_strBody);
