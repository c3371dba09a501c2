// The host's own object, as the plug-ins see it through SimIOHostInfo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "host/HostObject.h"

namespace {

using ::testing::ElementsAre;

class HostObjectTest : public ::testing::Test {
protected:
    MessageList m_messages;
    HostObject m_host{m_messages};
};

// Each id is asked three ways: of the host itself and through each of its two interfaces. All
// three must agree.
TEST_F(HostObjectTest, AnswersAsOneObjectFromEitherInterface)
{
    ISimIOLog* log = m_host.Log();
    ISimIOMemory* memory = m_host.Memory();
    struct Case {
        SimIOInterfaceId iid;
        void* expected;
    };
    // SimIOMakeId(0,0,0) and (1,0,0) answer with the log and (4099,1,0) with the memory. A changed
    // major version or a neighbouring id is refused.
    const Case cases[] = {
        {SimIOMakeId(0, 0, 0), log},      {SimIOMakeId(1, 0, 0), log},       {SimIOMakeId(4099, 1, 0), memory},
        {SimIOMakeId(1, 1, 0), nullptr},  {SimIOMakeId(4099, 0, 0), nullptr}, {SimIOMakeId(4098, 1, 0), nullptr},
        {SimIOMakeId(2, 2, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iid.id << "," << c.iid.major << "," << c.iid.minor);
        // out starts non-null, so a refusal is seen to write null rather than leave it as it was.
        void* out = &m_host;
        EXPECT_EQ(m_host.QueryInterface(c.iid, &out), c.expected != nullptr);
        EXPECT_EQ(out, c.expected);
        out = &m_host;
        EXPECT_EQ(SIMIO_TRUE(SIMIO_CALL(log, QueryInterface, c.iid, &out)), c.expected != nullptr);
        EXPECT_EQ(out, c.expected);
        out = &m_host;
        EXPECT_EQ(SIMIO_TRUE(SIMIO_CALL(memory, QueryInterface, c.iid, &out)), c.expected != nullptr);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(HostObjectTest, GivesTheChipMemoryOnlyWhileAChipIsAttached)
{
    // data and size start non-null and non-zero, so the checks prove that a refusal clears both.
    uint8_t* data = reinterpret_cast<uint8_t*>(&m_host);
    int32_t size = 1;
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_host.Memory(), GetMemory, &data, &size)));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    auto chip = std::make_unique<Chip>();
    m_host.SetChip(chip.get());
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_host.Memory(), GetMemory, &data, &size)));
    EXPECT_EQ(data, chip->ChipMemory);
    // While a chip is attached, the memory is its ChipMemory array, reported as 0x10000 (65536)
    // bytes.
    EXPECT_EQ(size, 0x10000);

    // Detaching brings back the refusal.
    m_host.SetChip(nullptr);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_host.Memory(), GetMemory, &data, &size)));
    EXPECT_EQ(data, nullptr);
}

TEST_F(HostObjectTest, FillsTheHostInformation)
{
    int window = 0;
    const SimIOHostInfo info = m_host.MakeHostInfo(&window, 42);
    EXPECT_EQ(info.mainWindow, &window);
    EXPECT_EQ(info.reserved, 42u);
    EXPECT_EQ(info.log, m_host.Log());
    EXPECT_EQ(info.memory, m_host.Memory());
    // The text is formatted as printf would ("bad value 7") and joined after the tag. The entry
    // records 2 for SIMIO_LOG_ERROR.
    SIMIO_CALL(info.log, Print, SIMIO_LOG_ERROR, "[LCD]", "bad value %d", 7);
    EXPECT_THAT(m_messages.Entries(), ElementsAre(MessageEntry{2, "[LCD]bad value 7"}));
}

} // namespace
