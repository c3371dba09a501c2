// Every way binding the four device slots can go wrong, one row each, through real
// libraries: for each row a program folder is made from the test devices, the session
// starts (or refuses to), and then shuts down. A row says whether the program starts, the
// boxes shown, and every call the devices saw from set-up to SimIOUnSetup, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/RecordingNotifier.h"
#include "host/HostSession.h"
#include "simio/NullDevice.h"
#include "host/tests/ProgramFolder.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What a slot's file is for one row: a test device, nothing, or a file that is no library.
constexpr const char* MISSING = nullptr;
constexpr const char* JUNK = "junk";

struct FailureRow {
    const char* name;
    std::array<const char*, PLUGIN_SLOT_COUNT> files; // LCD, keyboard, display controller, sound
    bool starts;
    std::vector<NotifierCall> boxes;
    std::vector<std::string> calls;
};

void PrintTo(const FailureRow& a_row, std::ostream* a_out)
{
    *a_out << a_row.name;
}

NotifierCall LoadBox(const char* a_zText)
{
    return NotifierCall{a_zText, "Dll Load Error!", NotifyIcon::Warning, NotifyButtons::Ok};
}

const NotifierCall LCD_CREATE_BOX = ErrorBox(
    "Can't create “LCD” simulation. The VGA card is too old or the color setting is less than 16bits.");
const NotifierCall KEY_CREATE_BOX = ErrorBox("Can't create “Key” simulation.");
const NotifierCall SOUND_CREATE_BOX = ErrorBox("Can't create “Sound” simulation.");
const NotifierCall DISPLAY_CREATE_BOX = ErrorBox("Can't create QV5820");

const std::vector<std::string> LCD_SET_UP = {"Lcd.SimIOSetup(4660,7,65536)"};
const std::vector<std::string> KEY_SET_UP = {"Key.SimIOSetup(4660,7,65536)"};
const std::vector<std::string> SOUND_SET_UP = {"Sound.SimIOSetup(4660,7,65536)"};
const std::vector<std::string> DISPLAY_SET_UP = {"Display.SimIOSetup(4660,7,65536)"};
const std::vector<std::string> LCD_UNSET = {"Lcd.SimIOUnSetup()"};
const std::vector<std::string> LCD_KEY_UNSET = {"Lcd.SimIOUnSetup()", "Key.SimIOUnSetup()"};
const std::vector<std::string> LCD_KEY_SOUND_UNSET = {"Lcd.SimIOUnSetup()", "Key.SimIOUnSetup()",
                                                      "Sound.SimIOUnSetup()"};
// After the sound slot: the display controller is bound, the keyboard acquired.
const std::vector<std::string> WITHOUT_SOUND_REST = Join({DISPLAY_BOUND, {"Key.Acquire()"}, ALL_UNSET});

const FailureRow ROWS[] = {
    {"AllGood", {"lcd_good", "key_good", "display_good", "sound_good"}, true, {},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_BOUND, DEVICES_STARTED, ALL_UNSET})},

    // Missing or incomplete libraries: nothing is set up, one box, no start.
    {"LcdMissing", {MISSING, "key_good", "display_good", "sound_good"}, false,
     {LoadBox("Can't load Lumsel.dll.")}, {}},
    {"LcdNotALibrary", {JUNK, "key_good", "display_good", "sound_good"}, false,
     {LoadBox("Can't load Lumsel.dll.")}, {}},
    {"LcdWithoutQueryCaps", {"lcd_no_querycaps", "key_good", "display_good", "sound_good"}, false,
     {LoadBox("Can't load Lumsel.dll.")}, {}},
    {"KeyMissing", {"lcd_good", MISSING, "display_good", "sound_good"}, false, {LoadBox("Can't load ZqKey.dll.")}, {}},
    {"KeyWithoutAnyCreate", {"lcd_good", "key_no_create", "display_good", "sound_good"}, false,
     {LoadBox("Can't load ZqKey.dll.")}, {}},
    {"DisplayMissing", {"lcd_good", "key_good", MISSING, "sound_good"}, false,
     {LoadBox("Can't load QV5820 module")}, {}},
    {"DisplayWithoutUnSetup", {"lcd_good", "key_good", "display_no_unsetup", "sound_good"}, false,
     {LoadBox("Can't load QV5820 module")}, {}},
    {"SoundMissing", {"lcd_good", "key_good", "display_good", MISSING}, false, {LoadBox("Can't load Sound.dll.")}, {}},
    {"SoundWithoutSetup", {"lcd_good", "key_good", "display_good", "sound_no_setup"}, false,
     {LoadBox("Can't load Sound.dll.")}, {}},
    {"TwoMissingShowTheFirst", {"lcd_good", MISSING, MISSING, "sound_good"}, false,
     {LoadBox("Can't load ZqKey.dll.")}, {}},

    // Set-up or creation fails: LCD, keyboard and display controller stop the start.
    {"LcdSetupFails", {"lcd_setup_fails", "key_good", "display_good", "sound_good"}, false, {LCD_CREATE_BOX},
     Join({LCD_SET_UP, LCD_UNSET})},
    {"LcdCreateFails", {"lcd_create_fails", "key_good", "display_good", "sound_good"}, false, {LCD_CREATE_BOX},
     Join({LCD_SET_UP, {"Lcd.SimIOCreateObject()"}, LCD_UNSET})},
    {"LcdWithoutCreateObject", {"lcd_other_create_only", "key_good", "display_good", "sound_good"}, false,
     {LCD_CREATE_BOX}, Join({LCD_SET_UP, LCD_UNSET})},
    {"KeySetupFails", {"lcd_good", "key_setup_fails", "display_good", "sound_good"}, false, {KEY_CREATE_BOX},
     Join({LCD_BOUND, KEY_SET_UP, LCD_KEY_UNSET})},
    {"KeyCreateFails", {"lcd_good", "key_create_fails", "display_good", "sound_good"}, false, {KEY_CREATE_BOX},
     Join({LCD_BOUND, KEY_SET_UP, {"Key.SimIOCreateObject()"}, LCD_KEY_UNSET})},
    {"DisplaySetupFails", {"lcd_good", "key_good", "display_setup_fails", "sound_good"}, false,
     {DISPLAY_CREATE_BOX}, Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_SET_UP, ALL_UNSET})},
    {"DisplayCreateFails", {"lcd_good", "key_good", "display_create_fails", "sound_good"}, false,
     {DISPLAY_CREATE_BOX},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_SET_UP, {"Display.SimIOCreateObject()"}, ALL_UNSET})},

    // The sound slot's failure is a warning: the program starts with the null sound
    // device, whose false answer to the first timer ends the sound group (no LCD Init).
    {"SoundSetupFails", {"lcd_good", "key_good", "display_good", "sound_setup_fails"}, true, {SOUND_CREATE_BOX},
     Join({LCD_BOUND, KEY_BOUND, SOUND_SET_UP, WITHOUT_SOUND_REST})},
    {"SoundCreateFails", {"lcd_good", "key_good", "display_good", "sound_create_fails"}, true, {SOUND_CREATE_BOX},
     Join({LCD_BOUND, KEY_BOUND, SOUND_SET_UP, {"Sound.SimIOCreateSoundObject(0,1)"}, WITHOUT_SOUND_REST})},
    {"SoundWithoutCreateSoundObject", {"lcd_good", "key_good", "display_good", "sound_other_create_only"}, true,
     {SOUND_CREATE_BOX}, Join({LCD_BOUND, KEY_BOUND, SOUND_SET_UP, WITHOUT_SOUND_REST})},

    // A false QueryInterface or CheckChip ends the start with a box that names the
    // library and what it refused.
    {"LcdQueryRefuses", {"lcd_query_refuses", "key_good", "display_good", "sound_good"}, false,
     {LoadBox("Lumsel.dll refused the interface query for ISimIOConfig 2.0.")},
     Join({LCD_SET_UP, {"Lcd.SimIOCreateObject()", "Lcd.QueryInterface(2,2,0)", "Lcd.QueryInterface(4,2,0)"},
           LCD_UNSET})},
    {"LcdQueryGivesNothing", {"lcd_query_gives_null", "key_good", "display_good", "sound_good"}, false,
     {LoadBox("Lumsel.dll refused the interface query for ISimIOConfig 2.0.")},
     Join({LCD_SET_UP, {"Lcd.SimIOCreateObject()", "Lcd.QueryInterface(2,2,0)", "Lcd.QueryInterface(4,2,0)"},
           LCD_UNSET})},
    {"KeyQueryRefuses", {"lcd_good", "key_query_refuses", "display_good", "sound_good"}, false,
     {LoadBox("ZqKey.dll refused the interface query for ISimIOConfig 2.0.")},
     Join({LCD_BOUND, KEY_SET_UP, {"Key.SimIOCreateObject()", "Key.QueryInterface(4,2,0)"}, LCD_KEY_UNSET})},
    {"SoundQueryRefuses", {"lcd_good", "key_good", "display_good", "sound_query_refuses"}, false,
     {LoadBox("Aurix30.dll refused the interface query for ISimIOConfig 2.0.")},
     Join({LCD_BOUND, KEY_BOUND, SOUND_SET_UP, {"Sound.SimIOCreateSoundObject(0,1)", "Sound.QueryInterface(4,2,0)"},
           LCD_KEY_SOUND_UNSET})},
    {"DisplayQueryRefuses", {"lcd_good", "key_good", "display_query_refuses", "sound_good"}, false,
     {LoadBox("QV5820.dll refused the interface query for ISimIOConfig 2.0.")},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_SET_UP,
           {"Display.SimIOCreateObject()", "Display.QueryInterface(7,1,0)", "Display.QueryInterface(4,2,0)"},
           ALL_UNSET})},
    {"LcdCheckChipRefuses", {"lcd_checkchip_refuses", "key_good", "display_good", "sound_good"}, false,
     {LoadBox("Lumsel.dll refused the chip RK5120 in its chip check.")},
     Join({LCD_BOUND, LCD_UNSET})},
    {"KeyCheckChipRefuses", {"lcd_good", "key_checkchip_refuses", "display_good", "sound_good"}, false,
     {LoadBox("ZqKey.dll refused the chip RK5120 in its chip check.")},
     Join({LCD_BOUND, KEY_BOUND, LCD_KEY_UNSET})},
    {"SoundCheckChipRefuses", {"lcd_good", "key_good", "display_good", "sound_checkchip_refuses"}, false,
     {LoadBox("Aurix30.dll refused the chip RK5120 in its chip check.")},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, LCD_KEY_SOUND_UNSET})},
    // The display controller is never asked about the chip.
    {"DisplayCheckChipIsNotAsked", {"lcd_good", "key_good", "display_checkchip_refuses", "sound_good"}, true, {},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_BOUND, DEVICES_STARTED, ALL_UNSET})},

    // A false answer from sound operation 6 or 7 ends the sound group early, silently:
    // the remaining sound calls and the LCD's Init1 and Init2 are skipped.
    {"SoundBindTimerFails", {"lcd_good", "key_good", "display_good", "sound_bind_timer_fails"}, true, {},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_BOUND,
           {"Sound.BindTimer(1)", "Sound.ResetLevel(15)", "Key.Acquire()"}, ALL_UNSET})},
    {"SoundBindChannelFails", {"lcd_good", "key_good", "display_good", "sound_bind_channel_fails"}, true, {},
     Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_BOUND,
           {"Sound.BindTimer(1)", "Sound.BindTimer(1)", "Sound.BindChannel(1,1)", "Sound.ResetLevel(15)",
            "Key.Acquire()"},
           ALL_UNSET})},
};

class BindingFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(BindingFailureTest, DoesWhatTheRowSays)
{
    const FailureRow& row = GetParam();
    ProgramFolder folder;
    for (const PluginSlotInfo& info : PLUGIN_SLOTS) {
        const char* file = row.files[static_cast<size_t>(info.slot)];
        if (file == JUNK) {
            folder.WriteJunk(info.slot);
        } else if (file != MISSING) {
            folder.Link(info.slot, file);
        }
    }

    RecordingNotifier notifier;
    MessageList messages;
    {
        HostSession session(folder.Path(), notifier, messages, TestHooks());
        ASSERT_EQ(session.Start(), row.starts);
        EXPECT_EQ(session.IsStarted(), row.starts);
        if (row.starts) {
            // The chip calls exactly what the binding holds; a failed sound slot leaves
            // the null sound device in place.
            const Chip& chip = session.GetMachine()->GetChip();
            const bool soundFailed = !row.boxes.empty();
            EXPECT_EQ(chip.Devices.Sound, session.Plugins().Sound());
            EXPECT_EQ(session.Plugins().Sound() == NullDeviceSound(), soundFailed);
            EXPECT_EQ(session.Plugins().Config(PluginSlot::Sound) == NullDeviceConfig(), soundFailed);
            EXPECT_NE(chip.Devices.Lcd, NullDeviceLcd());
        } else {
            EXPECT_EQ(session.GetMachine(), nullptr);
        }
        session.Shutdown();
        EXPECT_THAT(folder.LoadedLibraries(), IsEmpty());
    }

    EXPECT_THAT(notifier.calls, ElementsAreArray(row.boxes));
    EXPECT_THAT(Recorded(messages), ElementsAreArray(row.calls));
}

INSTANTIATE_TEST_SUITE_P(Rows, BindingFailureTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<FailureRow>& a_info) { return a_info.param.name; });

} // namespace
