// The option report for one known chip state, option by option: every option of the table,
// in table order, with the text it must produce. The state is chosen so that each rule kind
// shows: frequencies in the K and M forms, words, bits, the "%2XH" and "%3XH" forms,
// segment and EL pins, and the options that write nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chip/Chip.h"
#include "project/VersionInfo.h"
#include "report/OptionReport.h"
#include "report/OptionTable.h"
#include "report/OptionText.h"
#include "report/tests/TempFolder.h"

namespace {

// Writes register bytes and peripheral and CPU fields directly, with no CommitWrite call, so every
// expected text below follows from exactly these numbers.
void SetKnownState(Chip& a_chip)
{
    uint8_t* m = a_chip.ChipMemory;
    // Data bits read from bit 7 down: 0x5A is 01011010, so PA7Data is 0, PA6Data 1, and PA0Data 0.
    m[REG_PA] = 0x5A;
    m[REG_PAWK] = 0x81;
    // A set bit reads C-MOS, a clear one N-MOS: 0x3C makes PA5 to PA2 C-MOS and the other four
    // N-MOS.
    m[REG_PATYP] = 0x3C;
    // A set direction bit reads Input here and in PCIO and PDIO: 0xF0 makes PA7 to PA4 inputs and
    // PA3 to PA0 outputs.
    m[REG_PAIO] = 0xF0;
    m[REG_PB] = 0xF5;
    m[REG_PBTYP] = 0xEC;
    m[REG_PC] = 0x96;
    m[REG_PCIO] = 0x0F;
    m[REG_PCSEG] = 0xCD; // bit 5 clear: EL follows DIVIDER bit 4
    m[REG_PD] = 0x3C;
    m[REG_PDIO] = 0xA5;
    m[REG_PADF0] = 0x7B;
    m[REG_IER] = 0xA9;
    m[REG_ISR] = 0xD6;
    m[REG_TMRCTL] = 0x91;
    m[REG_TMRCLK] = 0xF6;
    // Bit 4 of 0xD9 is set, so EL reads On and PC6 and PC7 read EL0 and EL1.
    m[REG_DIVIDER] = 0xD9;
    m[REG_LCD_CTL] = 0xFE;
    m[REG_LCD_ADDR] = 0xE5;
    m[REG_WDT] = 0xD3;
    // Bit 2 of 0x06 is set, so fosc ends in (On); bit 0 is clear, so fextWs reads Weak.
    m[REG_SYSTEM] = 0x06;
    m[REG_PWM_CTL] = 0xA1;
    m[REG_LCD_FRAME] = 0xF3;
    m[0x22] = 0x7F;
    m[REG_BANK] = 0xFD;

    PeripheralState& per = a_chip.Per;
    // PullHi reads the latches: 0xC3 is 11000011, so PA7, PA6, PA1 and PA0 read Yes; 0x69 and 0x18
    // fill the PC and PD rows the same way.
    per.PaLatch = 0xC3;
    per.PcLatch = 0x69;
    per.PdLatch = 0x18;
    // A set mask bit makes the pin a segment: with 0x0F, PC0 to PC3 read SEG0 to SEG3 and PD0 to
    // PD3 read SEG8 to SEG11.
    per.PcSegMask = 0x0F;
    per.PdSegMask = 0x0F;
    // 8000000 is above 1000000, so fosc uses the MHz form, while FCpu's exact 1000000 stays in the
    // KHz form as 1000.00KHz.
    per.RcOscHz = 8000000;
    per.FHigh = 32768;
    per.FCpu = 1000000;
    per.FSub = 32768;
    per.Halted = true;
    per.ExternalOscillatorKind = 2;
    per.StickyWatchdog = true;
    // Low two bits and the rest shifted right by two give the L and H options: 0x2B7 gives Tmr0L
    // 3, Tmr0H ADH and Tmr0 2B7H; 0x01A gives 2, 6 and 1AH.
    per.Timer0.Reload = 0x2B7;
    per.Timer1.Reload = 0x01A;
    per.LcdCommons = 11;
    per.LcdSegments = 49;
    per.AudioMode = 5;
    per.DacOut0 = 0x0A;
    per.DacOut1 = 0xC5;

    a_chip.Cpu.StackBase = 0xFF;
    a_chip.Cpu.LowestSP = 0x0E;
    a_chip.Cpu.PC = 0x8123;
}

// One expected row: the option's name and the exact text the report writes for it in the known
// state; empty means the option writes nothing.
struct ExpectedOption {
    const char* name;
    const char* text;
};

// Table order, as the option table must hold it.
const ExpectedOption KNOWN_STATE_OPTIONS[] = {
    {"fosc", "8.00MHz(On)"},
    {"fsys", "32.77KHz"},
    {"fcpu", "1000.00KHz(Fsys)"},
    {"helt", "Sleep"},
    {"fextType", "X'tal(X'tal)"},
    {"fextWs", "Weak"},
    {"fextOn", "On"},
    {"FsubSelect", "Fext"},
    {"WDTs", "LCDOv"},
    {"WDT", "On"},
    {"TO", "Yes"},
    {"IERLCD", "0"},
    {"IERIntX", "1"},
    {"IERPA", "0"},
    {"IERTmr2", "1"},
    {"IERTmr0", "0"},
    {"IERDiv", "1"},
    {"IERTmr1", "0"},
    {"IERTMR3", "1"},
    {"IFRLCD", "1"},
    {"IFRIntX", "0"},
    {"IFRPA", "1"},
    {"IFRTmr2", "0"},
    {"IFRTmr0", "1"},
    {"IFRDiv", "0"},
    {"IFRTmr1", "1"},
    {"IFRTMR3", "1"},
    {"Tmr0s", "F4M/32"},
    {"Tmr0On", "On"},
    {"Tmr0L", " 3H"},
    {"Tmr0H", "ADH"},
    {"Tmr0", "2B7H"},
    {"Tmr1s", "Fsub/32"},
    {"Tmr1On", "Off"},
    {"Tmr1L", " 2H"},
    {"Tmr1H", " 6H"},
    {"Tmr1", " 1AH"},
    {"Tmr2s", ""},
    {"Tmr2On", ""},
    {"Tmr2", ""},
    {"Tmr3s", ""},
    {"Tmr3On", ""},
    {"Tmr3", ""},
    {"LcdOn", "On"},
    {"LcdCom", "11"},
    {"Lcdseg", "49"},
    {"LcdBIS", "1/4"},
    {"LCD_SA", "18A0H"},
    {"LcdLBRS", ""},
    {"LCDHiDr", "Level 3"},
    {"LCDClock", "2048"},
    {"LCDFrame", " 3H"},
    {"LCDFrameRate", "46"},
    {"LcdLBR", ""},
    {"PP", "Yes"},
    {"PN", "PN"},
    {"DAC", "No"},
    {"SoundOn", "On"},
    {"AudioType", "2M"},
    {"PWMMode", ""},
    {"AUD0L", "TMR0"},
    {"Tone0", "VSS(0)"},
    {"AUD0", " AH"},
    {"AUD1", "C5H"},
    {"DACVolume", " 7"},
    {"AUD1L", "TMR1"},
    {"DIVs", "16KCLK"},
    {"IR", ""},
    {"EL", "On"},
    {"PA7x", "PA7"},
    {"PA4x", "PA4"},
    {"PA1x", "XO"},
    {"PA0x", "XI"},
    {"PA7IO", "Input"},
    {"PA6IO", "Input"},
    {"PA5IO", "Input"},
    {"PA4IO", "Input"},
    {"PA3IO", "Output"},
    {"PA2IO", "Output"},
    {"PA1IO", "Output"},
    {"PA0IO", "Output"},
    {"PA7Type", "N-MOS"},
    {"PA6Type", "N-MOS"},
    {"PA5Type", "C-MOS"},
    {"PA4Type", "C-MOS"},
    {"PA3Type", "C-MOS"},
    {"PA2Type", "C-MOS"},
    {"PA1Type", "N-MOS"},
    {"PA0Type", "N-MOS"},
    {"PA7Data", "0"},
    {"PA6Data", "1"},
    {"PA5Data", "0"},
    {"PA4Data", "1"},
    {"PA3Data", "1"},
    {"PA2Data", "0"},
    {"PA1Data", "1"},
    {"PA0Data", "0"},
    {"PA7PullHi", "Yes"},
    {"PA6PullHi", "Yes"},
    {"PA5PullHi", "No"},
    {"PA4PullHi", "No"},
    {"PA3PullHi", "No"},
    {"PA2PullHi", "No"},
    {"PA1PullHi", "Yes"},
    {"PA0PullHi", "Yes"},
    {"PA7WakeUp", "Yes"},
    {"PA6WakeUp", "No"},
    {"PA5WakeUp", "No"},
    {"PA4WakeUp", "No"},
    {"PA3WakeUp", "No"},
    {"PA2WakeUp", "No"},
    {"PA1WakeUp", "No"},
    {"PA0WakeUp", "Yes"},
    {"PB4x", "PB4"},
    {"PB3x", "PN"},
    {"PB2x", "PP"},
    {"PB1x", "PB1"},
    {"PB0x", "PB0"},
    {"PB4Type", "N-MOS"},
    {"PB3Type", "C-MOS"},
    {"PB2Type", "C-MOS"},
    {"PB1Type", "N-MOS"},
    {"PB0Type", "N-MOS"},
    {"PB4Data", "1"},
    {"PB3Data", "0"},
    {"PB2Data", "1"},
    {"PB1Data", "0"},
    {"PB0Data", "1"},
    {"PC7x", "EL1"},
    {"PC6x", "EL0"},
    {"PC5x", "PC5"},
    {"PC4x", "PC4"},
    {"PC3x", "SEG3"},
    {"PC2x", "SEG2"},
    {"PC1x", "SEG1"},
    {"PC0x", "SEG0"},
    {"PC7IO", "Output"},
    {"PC6IO", "Output"},
    {"PC5IO", "Output"},
    {"PC4IO", "Output"},
    {"PC3IO", "Input"},
    {"PC2IO", "Input"},
    {"PC1IO", "Input"},
    {"PC0IO", "Input"},
    {"PC7Data", "1"},
    {"PC6Data", "0"},
    {"PC5Data", "0"},
    {"PC4Data", "1"},
    {"PC3Data", "0"},
    {"PC2Data", "1"},
    {"PC1Data", "1"},
    {"PC0Data", "0"},
    {"PC7PullHi", "No"},
    {"PC6PullHi", "Yes"},
    {"PC5PullHi", "Yes"},
    {"PC4PullHi", "No"},
    {"PC3PullHi", "Yes"},
    {"PC2PullHi", "No"},
    {"PC1PullHi", "No"},
    {"PC0PullHi", "Yes"},
    {"PD7x", "PD7"},
    {"PD6x", "PD6"},
    {"PD5x", "PD5"},
    {"PD4x", "PD4"},
    {"PD3x", "SEG11"},
    {"PD2x", "SEG10"},
    {"PD1x", "SEG9"},
    {"PD0x", "SEG8"},
    {"PD7IO", "Input"},
    {"PD6IO", "Output"},
    {"PD5IO", "Input"},
    {"PD4IO", "Output"},
    {"PD3IO", "Output"},
    {"PD2IO", "Input"},
    {"PD1IO", "Output"},
    {"PD0IO", "Input"},
    {"PD7Data", "0"},
    {"PD6Data", "0"},
    {"PD5Data", "1"},
    {"PD4Data", "1"},
    {"PD3Data", "1"},
    {"PD2Data", "1"},
    {"PD1Data", "0"},
    {"PD0Data", "0"},
    {"PD7PullHi", "No"},
    {"PD6PullHi", "No"},
    {"PD5PullHi", "No"},
    {"PD4PullHi", "Yes"},
    {"PD3PullHi", "Yes"},
    {"PD2PullHi", "No"},
    {"PD1PullHi", "No"},
    {"PD0PullHi", "No"},
    {"SPBeg", "FFH"},
    {"SPend", "0EH"},
    {"Bank", "FDH"},
};

// Each test gets its own chip, version data and temporary folder; SetUp puts the chip in the known
// state before the test body runs.
class KnownStateReport : public ::testing::Test {
protected:
    std::unique_ptr<Chip> chip = std::make_unique<Chip>();
    VersionInfo version = MakeVersionInfo();
    TempFolder folder;

    void SetUp() override { SetKnownState(*chip); }
};

TEST_F(KnownStateReport, TableHoldsTheOptionsInOrder)
{
    const auto table = OptionTable();
    // Asserted first, so a table with more or fewer rows stops the test before the loop could
    // index past the end of KNOWN_STATE_OPTIONS.
    ASSERT_EQ(table.size(), std::size(KNOWN_STATE_OPTIONS));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(table[i].name, KNOWN_STATE_OPTIONS[i].name) << "entry " << i;
}

TEST_F(KnownStateReport, EveryOptionInTheReportReadsItsText)
{
    // One line "name=$name$" per option, expanded through the report files.
    std::string templateText;
    // Each row gives a line such as fosc=$fosc$, which the report must turn into fosc=8.00MHz(On).
    for (const ExpectedOption& option : KNOWN_STATE_OPTIONS)
        templateText += std::string(option.name) + "=$" + option.name + "$\n";
    const std::string templatePath = folder.Write("template.htm", templateText);
    const std::string reportPath = folder.At("report.htm");
    ASSERT_TRUE(GenerateOptionReport(*chip, version, templatePath, reportPath, REPORT_MODE_WINDOW));

    std::istringstream report(ReadBytes(reportPath));
    std::string line;
    for (const ExpectedOption& option : KNOWN_STATE_OPTIONS) {
        SCOPED_TRACE(option.name);
        // ASSERT, so a report with too few lines stops here instead of comparing the rest against
        // a line already read.
        ASSERT_TRUE(std::getline(report, line));
        EXPECT_EQ(line, std::string(option.name) + "=" + option.text);
    }
    // Every template line ends in a newline, so the report holds exactly one line per option and
    // nothing after the last.
    EXPECT_FALSE(std::getline(report, line));
}

TEST_F(KnownStateReport, LookupIgnoresLetterCase)
{
    for (const ExpectedOption& option : KNOWN_STATE_OPTIONS) {
        SCOPED_TRACE(option.name);
        std::string upper = option.name;
        std::string lower = option.name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // Starts as stale, so the first comparison also shows that the lookup replaces the output
        // instead of appending to it.
        std::string text = "stale";
        EXPECT_TRUE(GetOptionText(*chip, upper, text));
        EXPECT_EQ(text, option.text);
        EXPECT_TRUE(GetOptionText(*chip, lower, text));
        EXPECT_EQ(text, option.text);
    }
}

TEST_F(KnownStateReport, OtherNamesAreNoOptions)
{
    // An empty name, an unknown one, one with a trailing space, the report's header names, a timer
    // past Tmr3, and 128 characters, one more than a placeholder name may hold.
    for (const std::string& name : std::vector<std::string>{"", "nosuch", "fosc ", "HtmlTitle", "Title", "Tmr4", std::string(128, 'a')}) {
        SCOPED_TRACE(name);
        std::string text = "stale";
        EXPECT_FALSE(GetOptionText(*chip, name, text));
        // A failed lookup also clears the output.
        EXPECT_EQ(text, "");
    }
}
} // namespace
