/*
 * Tests that capturing and restoring a machine round-trips. A restored chip equals the saved
 * snapshot and then runs on as the original did. Differences are named by field. Devices are
 * matched by name, not position. A device or chip record that cannot be restored leaves chip and
 * devices unchanged. Each test builds its own DemoMachine, so tests share no state.
 */
#include <gtest/gtest.h>

#include "DemoMachine.h"
#include "FakeDevices.h"
#include "state/MachineCompare.h"
#include "state/MachineState.h"

namespace {

// Three devices with versions 1, 2 and 3 and different state bytes, so a device restored from
// another's record fails its version check or shows the wrong bytes.
FakeDevices ThreeDevices()
{
    FakeDevices d;
    d.devices.push_back(FakeDevice{"LCD", "picture", true, true, false, 1, {1, 2, 3}});
    d.devices.push_back(FakeDevice{"keyboard", "keys", true, true, false, 2, {4}});
    d.devices.push_back(FakeDevice{"QV5820", "picture", true, true, false, 3, {5, 6}});
    return d;
}

} // namespace

// Save, run on, restore, run on: the same machine as running on from the save point.
TEST(MachineState, RestoreThenRunOnMatchesRunningOnFromTheSavePoint)
{
    // Save points just after reset, early in the run, and after 60000 steps.
    for (uint32_t savedAt : {1u, 5000u, 60000u}) {
        DemoMachine demo;
        demo.Steps(savedAt);
        const MachineSnapshot saved = CaptureMachine(demo.GetChip(), nullptr);
        demo.Steps(40000);
        const MachineSnapshot reference = CaptureMachine(demo.GetChip(), nullptr);

        // The same chip, after running on...
        ASSERT_TRUE(RestoreMachine(saved, demo.GetChip(), nullptr).restored);
        // Right after the restore the capture equals the saved snapshot exactly; an empty string
        // is FirstDifference's answer for no difference.
        EXPECT_EQ(FirstDifference(CaptureMachine(demo.GetChip(), nullptr), saved), "") << savedAt;
        demo.Steps(40000);
        EXPECT_EQ(FirstDifference(CaptureMachine(demo.GetChip(), nullptr), reference), "") << savedAt;

        // ...and a chip of its own that never ran.
        DemoMachine other;
        ASSERT_TRUE(RestoreMachine(saved, other.GetChip(), nullptr).restored);
        other.Steps(40000);
        // Here the two chips are compared directly rather than through snapshots.
        EXPECT_EQ(FirstDifference(other.GetChip(), demo.GetChip()), "") << savedAt;
    }
}

TEST(MachineState, TheDemoChangesWhatTheStateHolds)
{
    // The round trip above means something only if the demo moves these.
    DemoMachine demo;
    const MachineSnapshot start = CaptureMachine(demo.GetChip(), nullptr);
    demo.Steps(60000);
    const Chip& chip = demo.GetChip();
    EXPECT_NE(FirstDifference(CaptureMachine(chip, nullptr), start), "");
    EXPECT_GT(chip.Per.TotalCycles, 100000u);
    EXPECT_TRUE(chip.Stats.IsWritten(REG_IER));
}

TEST(MachineState, DifferencesAreNamed)
{
    DemoMachine one;
    DemoMachine other;
    EXPECT_EQ(FirstDifference(one.GetChip(), other.GetChip()), "");
    other.GetChip().Cpu.A ^= 1;
    // rfind at position 0 tests that the description starts with the field's name. Each change is
    // undone before the next, so only one field differs at a time.
    EXPECT_EQ(FirstDifference(one.GetChip(), other.GetChip()).rfind("A ", 0), 0u);
    other.GetChip().Cpu.A ^= 1;
    other.GetChip().Per.Timer1.Phase += 1;
    EXPECT_EQ(FirstDifference(one.GetChip(), other.GetChip()).rfind("Timer1.Phase ", 0), 0u);
    other.GetChip().Per.Timer1.Phase -= 1;
    other.GetChip().ChipMemory[0x1805] ^= 0x10;
    // Memory addresses are named in hexadecimal with an H suffix, as in 1805H.
    EXPECT_EQ(FirstDifference(one.GetChip(), other.GetChip()).rfind("ChipMemory[1805H]", 0), 0u);
    other.GetChip().ChipMemory[0x1805] ^= 0x10;
    other.GetChip().Stats.CountWrite(3);
    EXPECT_NE(FirstDifference(one.GetChip(), other.GetChip()), "");
    DemoMachine third;
    // A single draw from the chip's random generator counts as a difference, so the generator's
    // state is part of what is compared.
    third.GetChip().RandomByte();
    EXPECT_NE(FirstDifference(one.GetChip(), third.GetChip()), "");
}

TEST(MachineState, DevicesAreSavedAndRestoredByName)
{
    DemoMachine demo;
    FakeDevices devices = ThreeDevices();
    const MachineSnapshot saved = CaptureMachine(demo.GetChip(), &devices);
    ASSERT_EQ(saved.devices.size(), 3u);
    EXPECT_EQ(saved.devices[2].name, "QV5820");
    EXPECT_EQ(saved.devices[2].version, 3u);

    for (FakeDevice& d : devices.devices) d.state.assign(2, 0xEE);
    // Another host that binds the devices in another order.
    std::swap(devices.devices[0], devices.devices[2]);
    const RestoreOutcome outcome = RestoreMachine(saved, demo.GetChip(), &devices);
    ASSERT_TRUE(outcome.restored) << outcome.error;
    EXPECT_TRUE(outcome.notices.empty());
    EXPECT_EQ(devices.devices[0].state, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(devices.devices[1].state, (std::vector<uint8_t>{4}));
    EXPECT_EQ(devices.devices[2].state, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(MachineState, ADeviceWithoutTheExportsIsNamedOnceAndTheRestStillRestores)
{
    DemoMachine demo;
    FakeDevices devices = ThreeDevices();
    devices.devices[2].canSave = false;
    const MachineSnapshot saved = CaptureMachine(demo.GetChip(), &devices);
    // A device that cannot save is still recorded, by name, with its saved flag false and no
    // bytes, so the restore can name it in a notice.
    EXPECT_FALSE(saved.devices[2].saved);
    EXPECT_TRUE(saved.devices[2].bytes.empty());

    demo.Steps(1000);
    devices.devices[0].state = {9};
    const RestoreOutcome outcome = RestoreMachine(saved, demo.GetChip(), &devices);
    ASSERT_TRUE(outcome.restored);
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0],
              "The QV5820 device cannot save its state; its picture may differ after a restore.");
    EXPECT_EQ(devices.devices[0].state, (std::vector<uint8_t>{1, 2, 3}));
    // The restore undoes the 1000 steps and returns the chip to its power-on capture, with the
    // cycle counter at zero again.
    EXPECT_EQ(demo.GetChip().Per.TotalCycles, 0u);

    // Saved by one that could, restored by one that cannot.
    devices.devices[2].canSave = true;
    devices.devices[1].canRestore = false;
    const RestoreOutcome again = RestoreMachine(CaptureMachine(demo.GetChip(), &devices), demo.GetChip(), &devices);
    ASSERT_EQ(again.notices.size(), 1u);
    // The notice quotes the device's aspect: keys for the keyboard, picture for QV5820.
    EXPECT_EQ(again.notices[0], "The keyboard device cannot restore its state; its keys may differ after a restore.");
}

TEST(MachineState, ADeviceThatRefusesItsBytesChangesNothing)
{
    DemoMachine demo;
    FakeDevices devices = ThreeDevices();
    const MachineSnapshot saved = CaptureMachine(demo.GetChip(), &devices);
    demo.Steps(2000);
    const MachineSnapshot before = CaptureMachine(demo.GetChip(), nullptr);
    for (FakeDevice& d : devices.devices) d.state = {7, 7};
    devices.devices[2].version = 4; // a newer plug-in: the saved form 3 is refused

    const RestoreOutcome outcome = RestoreMachine(saved, demo.GetChip(), &devices);
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.error, "The QV5820 device does not take the saved state (its form 3); nothing was changed.");
    EXPECT_EQ(FirstDifference(CaptureMachine(demo.GetChip(), nullptr), before), "");
    // Restoring is all or nothing: LCD and keyboard would accept their bytes, yet all three
    // devices must still hold 7, 7.
    for (const FakeDevice& d : devices.devices) EXPECT_EQ(d.state, (std::vector<uint8_t>{7, 7})) << d.name;
}

TEST(MachineState, AChipRecordOfAnotherLayoutChangesNothing)
{
    DemoMachine demo;
    MachineSnapshot saved = CaptureMachine(demo.GetChip(), nullptr);
    demo.Steps(100);
    const MachineSnapshot before = CaptureMachine(demo.GetChip(), nullptr);
    // Records cut to empty, to one byte and to one byte short are each refused with the same
    // message.
    for (size_t cut : {size_t(0), size_t(1), saved.chip.size() - 1}) {
        MachineSnapshot bad = saved;
        bad.chip.resize(cut);
        const RestoreOutcome outcome = RestoreMachine(bad, demo.GetChip(), nullptr);
        EXPECT_FALSE(outcome.restored);
        EXPECT_EQ(outcome.error, "The saved machine state does not fit this machine; nothing was changed.");
    }
    MachineSnapshot longer = saved;
    longer.chip.push_back(0);
    EXPECT_FALSE(RestoreMachine(longer, demo.GetChip(), nullptr).restored);
    // After every refusal, including the record one byte longer, the chip still equals its capture
    // from before them.
    EXPECT_EQ(FirstDifference(CaptureMachine(demo.GetChip(), nullptr), before), "");
}
