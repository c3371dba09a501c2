// The protocol's framing: whole messages in any cut of the stream, and every header fault
// reported once with the stream going on at the next message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dap/DapFrameReader.h"

namespace {

// Every frame the bytes give, fed a_step bytes at a time; "!" marks a fault.
std::vector<std::string> Frames(const std::string& a_bytes, size_t a_step)
{
    // A fresh reader for each call, so nothing left over from another cut of the same bytes
    // carries into this one.
    DapFrameReader reader;
    std::vector<std::string> out;
    for (size_t at = 0; at < a_bytes.size(); at += a_step) {
        // The last slice is shorter: 10 bytes fed 3 at a time go in as 3, 3, 3 and then min(3, 10
        // - 9) = 1.
        reader.Feed(a_bytes.data() + at, std::min(a_step, a_bytes.size() - at));
        while (std::optional<DapFrame> f = reader.Next()) out.push_back(f->ok ? f->body : "!" + f->fault);
    }
    return out;
}

TEST(DapFrameReader, WholeMessagesComeOutHoweverTheStreamIsCut)
{
    // The second message's header has an extra Content-Type line and a lower-case name with two
    // spaces before its value, yet it is expected to come out as "{}". The third and fourth
    // messages are an empty body and a two-byte UTF-8 body, whose length counts bytes.
    const std::string bytes = DapFrameBytes("{\"seq\":1}") + "Content-Type: application/vscode-jsonrpc\r\n" +
                              "content-length:  2\r\n\r\n{}" + DapFrameBytes("") + DapFrameBytes("\xC3\xA9");
    // A step of 1 cuts inside every header line and body, 3 and 7 cut at uneven places, and
    // bytes.size() feeds the whole stream in one call; all four must give the same frames.
    for (size_t step : {size_t(1), size_t(3), size_t(7), bytes.size()}) {
        EXPECT_EQ(Frames(bytes, step), (std::vector<std::string>{"{\"seq\":1}", "{}", "", "\xC3\xA9"})) << step;
    }
}

TEST(DapFrameReader, AHeaderFaultIsReportedAndTheNextMessageStillComes)
{
    struct Case {
        const char* header;
        const char* fault;
    };
    // Each bad header is followed by one good frame. The expected output is exactly one fault and
    // then that body, so a fault may neither be reported twice while bytes trickle in nor swallow
    // the message after it.
    const Case cases[] = {
        {"Content-Length: 12x\r\n\r\n", "The Content-Length \"12x\" is not a byte count."},
        {"Content-Length: -1\r\n\r\n", "The Content-Length \"-1\" is not a byte count."},
        {"Content-Length: 99999999\r\n\r\n", "The Content-Length 99999999 is more than this adapter takes."},
        {"Content-Type: x\r\n\r\n", "The header has no Content-Length."},
        {"\r\n\r\n", "The header has no Content-Length."},
        {"Content-Length 5\r\n\r\n", "The header line \"Content-Length 5\" is not \"Name: value\"."},
        {"Content-Length: 2\r\nContent-Length: 3\r\n\r\n", "The header gives two different Content-Length values."},
    };
    for (const Case& c : cases) {
        const std::string bytes = std::string(c.header) + DapFrameBytes("{\"ok\":1}");
        // Fed one byte at a time, so a fault must be found and reported only once the header's end
        // has arrived.
        EXPECT_EQ(Frames(bytes, 1), (std::vector<std::string>{std::string("!") + c.fault, "{\"ok\":1}"})) << c.header;
    }
}

TEST(DapFrameReader, AHeaderWithoutEndIsDroppedOnceItIsTooLong)
{
    DapFrameReader reader;
    // Exactly MAX_HEADER bytes and no end of header: at the limit but not over it.
    const std::string junk(DapFrameReader::MAX_HEADER, 'x');
    reader.Feed(junk.data(), junk.size());
    EXPECT_FALSE(reader.Next().has_value()); // still within the limit: it may yet end
    // One byte more puts the header over the limit, and the reader must now give up on it with a
    // fault.
    reader.Feed("y", 1);
    const std::optional<DapFrame> fault = reader.Next();
    ASSERT_TRUE(fault.has_value());
    EXPECT_FALSE(fault->ok);
    const std::string next = DapFrameBytes("{}");
    // A frame fed after the fault is read whole, so the reader has started afresh rather than
    // still waiting for the dropped header's end.
    reader.Feed(next.data(), next.size());
    const std::optional<DapFrame> frame = reader.Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(frame->ok);
    EXPECT_EQ(frame->body, "{}");
}

} // namespace
