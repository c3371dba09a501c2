/*
 * Tests BreakPointList through its C interface table, the way a front end reaches it. The tests
 * cover QueryInterface, adding, setting, getting and removing entries under a field mask, cursor
 * enumeration, and the published BreakPointSet that a run takes. Status codes separate success
 * (BP_S_OK), a valid call that found nothing or a duplicate (BP_S_FALSE), and a bad record
 * (BP_E_INVALIDARG). Each test works on the fixture's own list.
 */
#include "cpu/BreakPointList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The front end's view: everything through the C table.
class BreakPointListTest : public ::testing::Test {
protected:
    SimIOStatus Add(uint32_t address, uint32_t mask, const char* note, bool enabled = true)
    {
        // The fields are size, mask, address, note and enabled, in that order.
        BreakPointInfo info{17, mask, address, note, uint8_t(enabled)};
        return SIMIO_CALL(bp, AddBreakPoint, &info);
    }
    SimIOStatus Set(uint32_t address, uint32_t mask, const char* note, bool enabled)
    {
        BreakPointInfo info{17, mask, address, note, uint8_t(enabled)};
        // The address picks the entry, and the mask marks which fields of info are copied into it.
        return SIMIO_CALL(bp, SetBreakPoint, address, &info);
    }
    BreakPointInfo Get(uint32_t address)
    {
        BreakPointInfo out{17, 0, 0, nullptr, 0};
        // The EXPECT makes a lookup of a missing entry fail the test.
        EXPECT_EQ(SIMIO_CALL(bp, GetBreakPoint, address, &out), BP_S_OK);
        return out;
    }
    std::vector<uint32_t> Enumerate()
    {
        std::vector<uint32_t> addresses;
        BreakPointInfo out{17, 0, 0, nullptr, 0};
        // Walks the cursor from first to next until a status other than BP_S_OK comes back.
        for (SimIOStatus r = SIMIO_CALL(bp, GetFirstBreakPoint, &out); r == BP_S_OK;
             r = SIMIO_CALL(bp, GetNextBreakPoint, &out)) {
            addresses.push_back(out.address);
        }
        return addresses;
    }

    // The full mask; GetBreakPoint reports it as 7.
    static constexpr uint32_t ALL = BP_ADDRESS | BP_ENABLED | BP_NOTE;
    BreakPointList list;
    // Declared after list, so it is initialised from a list that has already been built.
    IBreakPointList* bp = list.Interface();
};

} // namespace

TEST_F(BreakPointListTest, QueryInterfaceAnswersItsOwnIdAndTheRoot)
{
    struct Case {
        SimIOInterfaceId id;
        bool known;
    };
    // Only the first two ids are answered. A different id, major or minor is refused.
    const Case cases[] = {
        {{0x1002, 1, 0}, true}, {{0, 0, 0}, true},   {{0x1002, 2, 0}, false},
        {{0x1002, 1, 1}, false}, {{2, 2, 0}, false}, {{0x1003, 1, 0}, false},
    };
    for (const Case& c : cases) {
        // The pointer starts non-null so that the test can see a refused query write null.
        void* out = reinterpret_cast<void*>(1);
        const SimIOBool r = SIMIO_CALL(bp, QueryInterface, c.id, &out);
        EXPECT_EQ(SIMIO_TRUE(r), c.known) << c.id.id << "," << c.id.major << "," << c.id.minor;
        EXPECT_EQ(out, c.known ? static_cast<void*>(bp) : nullptr);
    }
}

TEST_F(BreakPointListTest, AddChecksTheRecordThenRefusesADuplicate)
{
    struct Case {
        uint32_t address;
        uint32_t mask;
        const char* note;
        SimIOStatus expected;
    };
    const Case cases[] = {
        {0x8000, ALL, "start", BP_S_OK},
        {0x8000, ALL, "again", BP_S_FALSE},                  // same address
        {0x10000, ALL, "", BP_E_INVALIDARG},                 // out of range
        {0x9000, BP_ENABLED | BP_NOTE, "", BP_E_INVALIDARG}, // no address
        {0x9000, BP_ADDRESS | BP_NOTE, "", BP_E_INVALIDARG}, // no enabled flag
        {0x9000, ALL, nullptr, BP_E_INVALIDARG},             // note promised, none given
        {0xFFFF, ALL, "", BP_S_OK},                          // the last address
        {0x0000, BP_ADDRESS | BP_ENABLED, nullptr, BP_S_OK}, // no note: an empty one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Add(c.address, c.mask, c.note), c.expected) << std::hex << c.address;
    }
    // Enumeration follows the order of adding, not address order: FFFFH comes before 0000H.
    EXPECT_EQ(Enumerate(), (std::vector<uint32_t>{0x8000, 0xFFFF, 0x0000}));
    // A note left out is stored as an empty string.
    EXPECT_STREQ(Get(0x0000).note, "");
    EXPECT_STREQ(Get(0x8000).note, "start");
}

TEST_F(BreakPointListTest, DisabledBreakPointExistsButDoesNotStop)
{
    ASSERT_EQ(Add(0x8100, ALL, "off", false), BP_S_OK);
    // The run's test, BreakPointAt, skips disabled entries, but IsBreakPoint still reports that
    // the entry exists.
    EXPECT_FALSE(list.BreakPointAt(0x8100));
    EXPECT_EQ(SIMIO_CALL(bp, IsBreakPoint, 0x8100), BP_S_OK);
    // The duplicate check also counts a disabled entry, and it leaves that entry as it was.
    EXPECT_EQ(Add(0x8100, ALL, "on", true), BP_S_FALSE);
    EXPECT_EQ(Get(0x8100).enabled, 0);

    EXPECT_EQ(Set(0x8100, BP_ENABLED, nullptr, true), BP_S_OK);
    EXPECT_TRUE(list.BreakPointAt(0x8100));
    EXPECT_FALSE(list.BreakPointAt(0x8101));
    EXPECT_EQ(SIMIO_CALL(bp, IsBreakPoint, 0x8101), BP_S_FALSE);
}

TEST_F(BreakPointListTest, GetBreakPointFillsAllFieldsButTheSize)
{
    ASSERT_EQ(Add(0x8123, ALL, "loop"), BP_S_OK);
    BreakPointInfo out{99, 0, 0, nullptr, 0};
    ASSERT_EQ(SIMIO_CALL(bp, GetBreakPoint, 0x8123, &out), BP_S_OK);
    // The size is not written back, and the mask reports all three fields as filled.
    EXPECT_EQ(out.size, 99u);
    EXPECT_EQ(out.mask, 7u);
    EXPECT_EQ(out.address, 0x8123u);
    EXPECT_STREQ(out.note, "loop");
    EXPECT_EQ(out.enabled, 1);
    EXPECT_EQ(SIMIO_CALL(bp, GetBreakPoint, 0x8124, &out), BP_S_FALSE);
}

TEST_F(BreakPointListTest, SetCopiesOnlyTheMarkedFields)
{
    ASSERT_EQ(Add(0x8000, ALL, "keep me"), BP_S_OK);

    // The note is not copied because the mask lacks BP_NOTE.
    EXPECT_EQ(Set(0x8000, BP_ENABLED, "ignored", false), BP_S_OK);
    EXPECT_STREQ(Get(0x8000).note, "keep me");
    EXPECT_EQ(Get(0x8000).enabled, 0);

    char buffer[] = "new note";
    EXPECT_EQ(Set(0x8000, BP_NOTE, buffer, true), BP_S_OK);
    std::strcpy(buffer, "changed");
    // The list keeps its own copy of the note, so the later strcpy into the buffer does not change
    // it.
    EXPECT_STREQ(Get(0x8000).note, "new note"); // a copy, not the caller's buffer
    EXPECT_EQ(Get(0x8000).enabled, 0);

    EXPECT_EQ(Set(0x9000, BP_ENABLED, nullptr, true), BP_S_FALSE);
}

TEST_F(BreakPointListTest, AChangedAddressIsTakenAsGivenAndTheFirstMatchWins)
{
    ASSERT_EQ(Add(0x8000, ALL, "first", false), BP_S_OK);
    ASSERT_EQ(Add(0x9000, ALL, "second", true), BP_S_OK);
    // Moving the second onto the first's address is not checked.
    BreakPointInfo moved{17, BP_ADDRESS, 0x8000, nullptr, 0};
    ASSERT_EQ(SIMIO_CALL(bp, SetBreakPoint, 0x9000, &moved), BP_S_OK);

    EXPECT_STREQ(Get(0x8000).note, "first");  // look-ups take the first entry
    // The run's test skips the disabled entry and finds the moved, enabled one.
    EXPECT_TRUE(list.BreakPointAt(0x8000));   // the run skips the disabled one
    EXPECT_EQ(SIMIO_CALL(bp, IsBreakPoint, 0x9000), BP_S_FALSE);
}

TEST_F(BreakPointListTest, RemovalKeepsTheOrderOfTheOthers)
{
    for (uint32_t a : {0x8000u, 0x8100u, 0x8200u}) ASSERT_EQ(Add(a, ALL, "n"), BP_S_OK);
    // A note pointer taken before another entry is removed.
    const char* third = Get(0x8200).note;

    EXPECT_EQ(SIMIO_CALL(bp, RemoveBreakPoint, 0x8100), BP_S_OK);
    EXPECT_EQ(SIMIO_CALL(bp, RemoveBreakPoint, 0x8100), BP_S_FALSE);
    EXPECT_EQ(Enumerate(), (std::vector<uint32_t>{0x8000, 0x8200}));
    // A note handed out stays valid while its own break point is unchanged.
    EXPECT_STREQ(third, "n");
    // The note is the same pointer, not a fresh copy.
    EXPECT_EQ(third, Get(0x8200).note);
}

TEST_F(BreakPointListTest, EnumerationOfAnEmptyListFindsNothing)
{
    BreakPointInfo out{17, 0, 0, nullptr, 0};
    // Calling GetNext with no GetFirst before it finds nothing.
    EXPECT_EQ(SIMIO_CALL(bp, GetNextBreakPoint, &out), BP_S_FALSE); // before any first
    EXPECT_EQ(SIMIO_CALL(bp, GetFirstBreakPoint, &out), BP_S_FALSE);
    EXPECT_EQ(SIMIO_CALL(bp, GetNextBreakPoint, &out), BP_S_FALSE);
    // A BP_S_FALSE result leaves the record unwritten.
    EXPECT_EQ(out.mask, 0u); // untouched
}

TEST_F(BreakPointListTest, EnumerationStopsAtTheEndAndStaysThere)
{
    ASSERT_EQ(Add(0x8000, ALL, "a"), BP_S_OK);
    BreakPointInfo out{17, 0, 0, nullptr, 0};
    EXPECT_EQ(SIMIO_CALL(bp, GetFirstBreakPoint, &out), BP_S_OK);
    EXPECT_EQ(SIMIO_CALL(bp, GetNextBreakPoint, &out), BP_S_FALSE);
    EXPECT_EQ(SIMIO_CALL(bp, GetNextBreakPoint, &out), BP_S_FALSE);
    // Removing under the cursor ends the enumeration instead of reading past the list.
    ASSERT_EQ(Add(0x8100, ALL, "b"), BP_S_OK);
    EXPECT_EQ(SIMIO_CALL(bp, GetFirstBreakPoint, &out), BP_S_OK);
    EXPECT_EQ(SIMIO_CALL(bp, RemoveBreakPoint, 0x8100), BP_S_OK);
    // After GetFirst returns 8000H, removing 8100H leaves nothing past the cursor.
    EXPECT_EQ(SIMIO_CALL(bp, GetNextBreakPoint, &out), BP_S_FALSE);
}

TEST_F(BreakPointListTest, ThePublishedSetFollowsEveryChangeAndAHeldSetOutlivesThem)
{
    ASSERT_EQ(Add(0x8000, ALL, "a"), BP_S_OK);
    ASSERT_EQ(Add(0x8001, ALL, "b", false), BP_S_OK);
    // A snapshot of the enabled entries only, which stays readable while the list changes.
    const BreakPointSet* held = list.AcquireSet();
    EXPECT_TRUE(held->Has(0x8000));
    EXPECT_FALSE(held->Has(0x8001)); // disabled

    // Edits after the reader took its set leave that set as it was, and alive.
    for (uint32_t a = 0x9000; a < 0x9040; ++a) ASSERT_EQ(Add(a, ALL, ""), BP_S_OK);
    ASSERT_EQ(SIMIO_CALL(bp, RemoveBreakPoint, 0x8000), BP_S_OK);
    EXPECT_TRUE(held->Has(0x8000));
    EXPECT_FALSE(held->Has(0x9000));

    const BreakPointSet* now = list.AcquireSet(); // the next slice takes the new one
    EXPECT_FALSE(now->Has(0x8000));
    EXPECT_TRUE(now->Has(0x9000) && now->Has(0x903F));
    EXPECT_EQ(Set(0x8001, BP_ENABLED, nullptr, true), BP_S_OK);
    // Enabling publishes a new set; a set already taken keeps the old state.
    EXPECT_FALSE(now->Has(0x8001));
    EXPECT_TRUE(list.AcquireSet()->Has(0x8001));
    EXPECT_EQ(Set(0x8001, BP_NOTE, "only the note", true), BP_S_OK);
    list.ReleaseSet();
}
