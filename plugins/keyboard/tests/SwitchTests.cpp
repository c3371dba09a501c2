// Switch lines: rows of radio buttons, one group per row, and clicks that latch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugins/keyboard/tests/KeyTestSupport.h"

namespace {

using ::testing::ElementsAre;

class SwitchTest : public ModelTest {
protected:
    // Reads each switch's latched state as a key, switch i being key KEY_FIRST_SWITCH + i.
    std::vector<bool> Selected() const
    {
        std::vector<bool> selected;
        for (int32_t i = 0; i < model.Layout().SwitchCount(); ++i)
            selected.push_back(model.States().IsDown(KEY_FIRST_SWITCH + i));
        return selected;
    }
    // Builds a_count switches, all on PA0 and PA1 and named S0, S1 and so on, each line ending
    // with a_zFifth; passing group asks for a new group on every line.
    static std::string Switches(int a_count, const char* a_zFifth = "")
    {
        std::string text = "$[ZQKey]$\n";
        for (int i = 0; i < a_count; ++i) text += "Switch PA0 PA1 S" + std::to_string(i) + " " + a_zFifth + "\n";
        return text;
    }
};

TEST_F(SwitchTest, GroupsAreRowsAndTheFirstOfEachIsSelected)
{
    Load("$[ZQKey]$\nSwitch PA0 PA1 One\nSwitch PA0 PA2 Two GROUP\nSwitch PA0 PA3 Three\n");
    const SwitchLayout& layout = model.Layout();
    ASSERT_EQ(layout.SwitchCount(), 3);
    EXPECT_EQ(layout.GroupCount(), 2);
    // Buttons step 75 across a row from x 2, and rows step 20 down. The window is the widest row's
    // last x plus 79 wide and the last row's y plus 24 high.
    EXPECT_EQ(layout.Button(0), (SwitchButton{"One", 2, 0, 0}));
    EXPECT_EQ(layout.Button(1), (SwitchButton{"Two", 2, 20, 1}));
    EXPECT_EQ(layout.Button(2), (SwitchButton{"Three", 77, 20, 1}));
    EXPECT_EQ(layout.Width(), 77 + 79);
    EXPECT_EQ(layout.Height(), 20 + 24);
    EXPECT_THAT(Selected(), ElementsAre(true, true, false));

    // Selecting a switch clears the others of its group. Selecting an already selected switch, or
    // an index out of range, changes nothing.
    model.SelectSwitch(2);
    EXPECT_THAT(Selected(), ElementsAre(true, false, true));
    model.SelectSwitch(2);
    EXPECT_THAT(Selected(), ElementsAre(true, false, true));
    model.SelectSwitch(0);
    EXPECT_THAT(Selected(), ElementsAre(true, false, true));
    model.SelectSwitch(3); // no such switch
    model.SelectSwitch(-1);
    EXPECT_THAT(Selected(), ElementsAre(true, false, true));
}

TEST_F(SwitchTest, NoSwitchesNoWindow)
{
    Load("$[ZQKey]$\n");
    EXPECT_EQ(model.Layout().Width(), 0);
    EXPECT_EQ(model.Layout().Height(), 0);
}

TEST_F(SwitchTest, TheWidestRowSetsTheWidth)
{
    Load("$[ZQKey]$\nSwitch a b 1\nSwitch a b 2\nSwitch a b 3\nSwitch a b 4 group\n");
    EXPECT_EQ(model.Layout().Width(), 152 + 79);
    EXPECT_EQ(model.Layout().Height(), 20 + 24);
}

TEST_F(SwitchTest, TheHundredAndFirstSwitchIsRefused)
{
    Load(Switches(101));
    EXPECT_THAT(Messages(), ElementsAre(Error("To many switch")));
    // The 101st switch is dropped, and the 100th maps to key 356, which is 257 + 99.
    EXPECT_EQ(model.Layout().SwitchCount(), 100);
    EXPECT_EQ(model.Map().size(), 100u);
    EXPECT_EQ(model.Map().back().key, 356);
}

TEST_F(SwitchTest, TheEleventhGroupIsRefused)
{
    Load(Switches(11, "group") + "Switch PA0 PA1 Joins\n");
    EXPECT_THAT(Messages(), ElementsAre(Error("To many switch group")));
    EXPECT_EQ(model.Layout().GroupCount(), 10);
    // S0 already starts group 0, so S0 to S9 make the ten groups. S10 is dropped whole, and Joins
    // becomes switch 10, the second button of the last row at y 180.
    ASSERT_EQ(model.Layout().SwitchCount(), 11);
    EXPECT_EQ(model.Layout().Button(10), (SwitchButton{"Joins", 77, 180, 9}));
    EXPECT_EQ(model.Map().back().key, 257 + 10);
}

TEST_F(SwitchTest, ASelectedSwitchConnectsItsPins)
{
    // PA0 an output at 0 (scan line), PA1 and PA2 inputs.
    memory.bytes[4] = 0x06;
    memory.bytes[1] = 0x06;
    Load("$[ZQKey]$\nSwitch PA0 PA1 Off\nSwitch PA0 PA2 On\n");
    model.PortWritten(4);
    model.Acquire();
    model.Scan();
    // Switch 0, first of the single group, starts selected and joins low PA0 to PA1, so PA1 reads
    // 0 and PA2 reads 1; selecting switch 1 swaps them.
    EXPECT_EQ(memory.bytes[1] & 0x06, 0x04);
    model.SelectSwitch(1);
    model.Scan();
    EXPECT_EQ(memory.bytes[1] & 0x06, 0x02);
}

} // namespace
