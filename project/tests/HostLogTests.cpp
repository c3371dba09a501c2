/*
 * Tests HostLog's ISimIOLog interface. Print formats a printf-style message, puts the source
 * before it, cuts the result at 1015 characters and adds it with its level to a MessageList.
 * QueryInterface answers for the root and log ids. It answers for a memory id only when a memory
 * interface was given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/HostLog.h"

namespace {

TEST(HostLog, PrintAddsSourceAndFormattedTextWithItsLevel)
{
    MessageList list;
    HostLog log(list);
    ISimIOLog* iface = log.Interface();
    // The error level is stored as 2 and info as 0, and a null source adds no prefix.
    SIMIO_CALL(iface, Print, SIMIO_LOG_ERROR, "[LCD]", "Can't find %s, %d rows", "$[LcdMatrix]$", 64);
    SIMIO_CALL(iface, Print, SIMIO_LOG_INFO, nullptr, "plain");
    EXPECT_EQ(list.Entries(), (std::vector<MessageEntry>{{2, "[LCD]Can't find $[LcdMatrix]$, 64 rows"}, {0, "plain"}}));
}

// Source and formatted text together are kept up to 1015 characters and cut there.
TEST(HostLog, TextIsCutAtTheLogLimit)
{
    struct Case {
        size_t source;
        size_t text;
        size_t kept;
    };
    // The limit applies to source and text together. A 1200-character source alone is cut to 1015,
    // while 3 + 4 stays whole at 7.
    const Case cases[] = {
        {5, 1010, 1015}, {5, 1011, 1015}, {5, 3000, 1015}, {1015, 1, 1015}, {1200, 10, 1015}, {0, 1016, 1015},
        {3, 4, 7},
    };
    for (const Case& c : cases) {
        MessageList list;
        HostLog log(list);
        const std::string source(c.source, 'S');
        const std::string text(c.text, 't');
        SIMIO_CALL(log.Interface(), Print, SIMIO_LOG_INFO, source.c_str(), "%s", text.c_str());
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(list.Entries()[0].text, (source + text).substr(0, c.kept)) << c.source << " + " << c.text;
    }
}

TEST(HostLog, AnswersAsTheHostObject)
{
    MessageList list;
    ISimIOMemory memory{nullptr};
    HostLog withMemory(list, &memory);
    HostLog withoutMemory(list);
    struct Case {
        HostLog* log;
        SimIOInterfaceId iid;
        void* expected;
    };
    // Only major version 0 of root and log is answered, memory only at major 1 and only when
    // given. A wrong major or unknown id yields null.
    const Case cases[] = {
        {&withMemory, SimIOMakeId(SIMIO_ID_ROOT, 0, 0), withMemory.Interface()},
        {&withMemory, SimIOMakeId(SIMIO_ID_LOG, 0, 0), withMemory.Interface()},
        {&withMemory, SimIOMakeId(SIMIO_ID_MEMORY, 1, 0), &memory},
        {&withoutMemory, SimIOMakeId(SIMIO_ID_MEMORY, 1, 0), nullptr},
        {&withMemory, SimIOMakeId(SIMIO_ID_LOG, 1, 0), nullptr},
        {&withMemory, SimIOMakeId(SIMIO_ID_LCD, 2, 0), nullptr},
    };
    for (const Case& c : cases) {
        // out starts non-null so that the test sees a failing query write null into it.
        void* out = &list; // anything but the answer
        const SimIOBool found = SIMIO_CALL(c.log->Interface(), QueryInterface, c.iid, &out);
        EXPECT_EQ(out, c.expected) << c.iid.id << '.' << c.iid.major << '.' << c.iid.minor;
        EXPECT_EQ(SIMIO_TRUE(found), c.expected != nullptr);
    }
}

} // namespace
