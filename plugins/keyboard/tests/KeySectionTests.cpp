// The $[ZQKey]$ section: each row a project text, every message logged and the key map made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "plugins/keyboard/tests/KeyTestSupport.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Start of the message for a line with too few tokens; each expected message appends that
// command's usage text to it.
const std::string NOT_ENOUGH = "沒有足夠的參數 : ";
// The message for any pin name that is refused, whether it stands as the scan pin or the output
// pin.
const std::string BAD_PINS = "參數錯誤 : scan 或 output 必須為 GND , PA0~PA7 , PB0~PB7 .. PD0~PD7";

// A whole project text, the messages it must log in order (each given without the prefix that Info
// and Error add), and the key map rows it must make, as {scan pin, output pin, key code}.
struct SectionRow {
    const char* name;
    std::string text;
    std::vector<MessageEntry> messages;
    KeyMap map;
};

void PrintTo(const SectionRow& a_row, std::ostream* a_out)
{
    *a_out << a_row.name;
}

// Pins run from GND 0 and PA0 1 up to PD7 32, so "def PA0 PC3 a" maps to {1, 17 + 3 = 20, 30}.
// Commands and the section tag match in any case, the message repeats the pins as written, and
// extra tokens are ignored. Short maps code 256. Each Switch maps the next code from 257, logs
// nothing and takes NC as PIN_NONE, which Def refuses. A semicolon starts a comment and unknown
// words are skipped. Only lines inside a ZQKey section count, every such section adds to the map,
// and a bad line does not end its section. "%" gives 6, the 5 key.
const SectionRow ROWS[] = {
    {"Def", "$[ZQKey]$\ndef PA0 PC3 a\n", {Info("按鍵 a 設定在 PA0 PC3")}, {{1, 20, 30}}},
    {"DefNamedKeyAnyCase", "$[zqkey]$\nDEF gnd pa2 Enter\n", {Info("按鍵 Enter 設定在 gnd pa2")}, {{0, 3, 28}}},
    {"DefPxIsPB7", "$[ZQKey]$\nDef Px PA0 a\n", {Info("按鍵 a 設定在 Px PA0")}, {{16, 1, 30}}},
    {"DefTilde", "$[ZQKey]$\nDef PA0 PA1 ~\n", {Info("按鍵 ~ 設定在 PA0 PA1")}, {{1, 2, 41}}},
    {"DefTooFew", "$[ZQKey]$\nDef PA0 PC3\n", {Error(NOT_ENOUGH + "using Def <scan> <output> <key>")}, {}},
    {"DefBadScan", "$[ZQKey]$\nDef PA8 PB0 a\n", {Error(BAD_PINS)}, {}},
    {"DefBadOutput", "$[ZQKey]$\nDef PA0 NC a\n", {Error(BAD_PINS)}, {}},
    {"DefBadKey", "$[ZQKey]$\nDef PA0 PA1 ctrl\n", {Error("參數錯誤 : 鍵盤碼錯誤")}, {}},
    {"DefExtraTokens", "$[ZQKey]$\nDef PD7 PB7 F12 more\n", {Info("按鍵 F12 設定在 PD7 PB7")}, {{32, 16, 88}}},
    {"Short", "$[ZQKey]$\nShort PB0 PD1\n", {Info("Short 設定在 PB0 PD1")}, {{9, 26, 256}}},
    {"ShortTooFew", "$[ZQKey]$\nshort PB0\n", {Error(NOT_ENOUGH + "using Short <scan> <output>")}, {}},
    {"ShortBadPin", "$[ZQKey]$\nShort PB0 PE1\n", {Error(BAD_PINS)}, {}},
    {"SwitchTooFew", "$[ZQKey]$\nSwitch PA0 PA1\n",
     {Error(NOT_ENOUGH + "using Switch <scan> <output> <value> [group]")}, {}},
    {"SwitchesAnyNames", "$[ZQKey]$\nSwitch NC NC Sound\nSwitch PD1 PA3 Mute\n", {},
     {{PIN_NONE, PIN_NONE, 257}, {26, 4, 258}}},
    {"CommentsAndOtherWords", "$[ZQKey]$\n; Def PA0 PA1 a\nKey PA0 PA1 a\nDef PA0 PA1 b ; the B key\n\n",
     {Info("按鍵 b 設定在 PA0 PA1")}, {{1, 2, 48}}},
    {"OtherSectionsIgnored", "Def PA0 PA1 a\n$[QV5820]$\nDef PA0 PA1 a\n$[ZQKey]$ ; keys\nDef PA0 PA1 c\n$[End]$\nDef PA0 PA1 d\n",
     {Info("按鍵 c 設定在 PA0 PA1")}, {{1, 2, 46}}},
    {"EverySectionCounts", "$[ZQKey]$\nDef PA0 PA1 a\n$[ZQKey]$\nDef PA0 PA1 b\n$[X]$\n$[ZQKey]$\nShort GND PA1\n",
     {Info("按鍵 a 設定在 PA0 PA1"), Info("按鍵 b 設定在 PA0 PA1"), Info("Short 設定在 GND PA1")},
     {{1, 2, 30}, {1, 2, 48}, {0, 2, 256}}},
    {"BadLinesDoNotEndTheSection", "$[ZQKey]$\nDef PA0\nDef PA0 PA1 a\n",
     {Error(NOT_ENOUGH + "using Def <scan> <output> <key>"), Info("按鍵 a 設定在 PA0 PA1")}, {{1, 2, 30}}},
    {"FormatCharactersAreText", "$[ZQKey]$\nDef %s%n PA1 a\nDef PA0 PA1 %\n",
     {Error(BAD_PINS), Info("按鍵 % 設定在 PA0 PA1")}, {{1, 2, 6}}},
};

class KeySectionTest : public ModelTest, public ::testing::WithParamInterface<SectionRow> {};

// Load asserts that LoadConfig returns true, so every text here loads even when its lines log
// errors.
TEST_P(KeySectionTest, LogsAndMaps)
{
    Load(GetParam().text);
    EXPECT_THAT(Messages(), ElementsAreArray(GetParam().messages));
    EXPECT_THAT(model.Map(), ElementsAreArray(GetParam().map));
}

INSTANTIATE_TEST_SUITE_P(Lines, KeySectionTest, ::testing::ValuesIn(ROWS),
                         [](const auto& a_info) { return std::string(a_info.param.name); });

class KeyConfigTest : public ModelTest {};

// A missing file or a null path returns false and leaves the map, the switches and the log as they
// were.
TEST_F(KeyConfigTest, AFileThatCannotBeOpenedChangesNothing)
{
    Load("$[ZQKey]$\nDef PA0 PA1 a\nSwitch PA0 PA1 On\n");
    ClearMessages();
    EXPECT_FALSE(model.LoadConfig(folder.At("missing.prj").c_str()));
    EXPECT_FALSE(model.LoadConfig(nullptr));
    EXPECT_EQ(model.Map().size(), 2u);
    EXPECT_EQ(model.Layout().SwitchCount(), 1);
    EXPECT_THAT(Messages(), IsEmpty());
}

// A second load drops the first load's keys and switches. Its Short makes KEY_ALWAYS_PRESSED held,
// and with no switch left, KEY_FIRST_SWITCH is up.
TEST_F(KeyConfigTest, ALoadStartsAfresh)
{
    Load("$[ZQKey]$\nDef PA0 PA1 a\nSwitch PA0 PA1 On\n");
    Load("$[ZQKey]$\nShort GND PA1\n");
    EXPECT_THAT(model.Map(), ElementsAreArray(KeyMap{{0, 2, 256}}));
    EXPECT_EQ(model.Layout().SwitchCount(), 0);
    EXPECT_TRUE(model.States().IsDown(KEY_ALWAYS_PRESSED));
    EXPECT_FALSE(model.States().IsDown(KEY_FIRST_SWITCH));
}

// The demo logs level-0 messages only. Its two Switch lines log nothing, so 18 messages stand for
// 20 map rows.
TEST_F(KeyConfigTest, TheDemoProjectLoadsWithoutErrors)
{
    ASSERT_TRUE(model.LoadConfig(DEMO_PROJECT));
    std::vector<MessageEntry> messages = Messages();
    ASSERT_EQ(messages.size(), 18u);
    for (const MessageEntry& entry : messages) EXPECT_EQ(entry.level, 0) << entry.text;
    EXPECT_EQ(messages.front().text, "[ZQKey]按鍵 1 設定在 PC0 PA4");
    EXPECT_EQ(model.Map().size(), 20u);
    EXPECT_EQ(model.Layout().SwitchCount(), 2);
    EXPECT_EQ(model.Layout().GroupCount(), 1);
}

} // namespace
