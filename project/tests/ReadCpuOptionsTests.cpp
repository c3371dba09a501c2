/*
 * Checks ReadCpuOptions against a table of project texts. Each case is written to a temporary file
 * and read into a CpuOptions that starts with values no case expects, and then both fields are
 * compared. The "no section" case shows that the values after a read with no entries are kind 0
 * and frequency 15. A second test shows that a file that can't be opened returns false and leaves
 * the options as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "project/ReadCpuOptions.h"

namespace {

struct OptionCase {
    const char* what;
    std::string project;
    uint32_t kind;
    uint32_t freq;
};

// Lets gtest name a failing parameter by its description instead of printing the whole struct with
// its project text.
void PrintTo(const OptionCase& a_c, std::ostream* a_out)
{
    *a_out << a_c.what;
}

class CpuOptionCases : public testing::TestWithParam<OptionCase> {};

TEST_P(CpuOptionCases, ReadsTheTwoOptions)
{
    const OptionCase& c = GetParam();
    TestFolder folder;
    CpuOptions options;
    options.ExternalOscillatorKind = 7; // not a default: the read must reset it
    // 99 is not the default either, so any case expecting 15 proves that the read restored the
    // default rather than keeping the old value.
    options.LcdUpdateFreq = 99;
    ASSERT_TRUE(ReadCpuOptions(folder.Write("demo.prj", c.project).c_str(), options)) << c.what;
    EXPECT_EQ(options.ExternalOscillatorKind, c.kind) << c.what;
    EXPECT_EQ(options.LcdUpdateFreq, c.freq) << c.what;
}

// 1500 characters is more than the reader takes on one line. The "long line skipped whole" case
// expects the default frequency even though that line begins with LCDUpdateFreq 20, and it expects
// the next line, EXOSC RC, to still be read as kind 1.
const std::string kLong(1500, 'x');

// The header here must match exactly apart from letter case and trailing blanks or a comment, so
// $[CPUOptions]$ opens another section. Values below 1 give the default 15, and values beyond 32
// bits become 0x7FFFFFFF. In the 1023 case, "LCDUpdateFreq 20 " is 17 characters plus 1006 y's,
// which is exactly 1023 before the newline.
INSTANTIATE_TEST_SUITE_P(
    Table, CpuOptionCases,
    testing::Values(
        OptionCase{"no section", "; nothing\n", 0, 15},
        OptionCase{"demo", "$[CPUOption]$\nEXOSC XTAL ; crystal fitted\nLCDUpdateFreq 30\n", 2, 30},
        OptionCase{"RC", "$[CPUOption]$\nEXOSC RC\n", 1, 15},
        OptionCase{"lower-case value and key", "$[CPUOption]$\nexosc xtal\nlcdupdatefreq 20\n", 2, 20},
        OptionCase{"unknown value leaves the kind", "$[CPUOption]$\nEXOSC RC\nEXOSC LC\n", 1, 15},
        OptionCase{"EXOSC without value", "$[CPUOption]$\nEXOSC\n", 0, 15},
        OptionCase{"EXOSC with a comment only", "$[CPUOption]$\nEXOSC ;XTAL\n", 0, 15},
        OptionCase{"freq 0", "$[CPUOption]$\nLCDUpdateFreq 0\n", 0, 15},
        OptionCase{"freq word", "$[CPUOption]$\nLCDUpdateFreq fast\n", 0, 15},
        OptionCase{"freq leading number", "$[CPUOption]$\nLCDUpdateFreq 25Hz\n", 0, 25},
        OptionCase{"freq sign", "$[CPUOption]$\nLCDUpdateFreq +40\n", 0, 40},
        OptionCase{"freq negative gives the default", "$[CPUOption]$\nLCDUpdateFreq -5\n", 0, 15},
        OptionCase{"freq -1 gives the default", "$[CPUOption]$\nLCDUpdateFreq -1\n", 0, 15},
        OptionCase{"freq far below 32 bits gives the default", "$[CPUOption]$\nLCDUpdateFreq -99999999999\n", 0, 15},
        OptionCase{"freq 1 kept", "$[CPUOption]$\nLCDUpdateFreq 1\n", 0, 1},
        OptionCase{"freq beyond 32 bits saturates", "$[CPUOption]$\nLCDUpdateFreq 99999999999\n", 0,
                   0x7FFFFFFFu},
        OptionCase{"last line without newline is used", "$[CPUOption]$\nLCDUpdateFreq 30", 0, 30},
        OptionCase{"header with blanks and comment", "$[CPUOption]$  \t; chip\nEXOSC XTAL\n", 2, 15},
        OptionCase{"header in lower case", "$[cpuoption]$\nEXOSC XTAL\n", 2, 15},
        OptionCase{"header with s is another section", "$[CPUOptions]$\nEXOSC XTAL\n", 0, 15},
        OptionCase{"indented header is no header", "  $[CPUOption]$\nEXOSC XTAL\n", 0, 15},
        OptionCase{"entries end at the next header",
                   "$[CPUOption]$\nEXOSC RC\n$[LcdMatrix]$\nEXOSC XTAL\nLCDUpdateFreq 50\n", 1, 15},
        OptionCase{"following CPUOption header goes on",
                   "$[CPUOption]$\nEXOSC RC\n$[CPUOption]$\nLCDUpdateFreq 50\n", 1, 50},
        OptionCase{"later section counts too",
                   "$[CPUOption]$\nEXOSC RC\n$[ZQKey]$\nx 1\n$[CPUOption]$\nEXOSC XTAL\n", 2, 15},
        OptionCase{"further tokens ignored", "$[CPUOption]$\nEXOSC XTAL RC\nLCDUpdateFreq 30 40\n", 2, 30},
        OptionCase{"tabs split", "$[CPUOption]$\n\tLCDUpdateFreq\t45\t\n", 0, 45},
        OptionCase{"long line skipped whole", "$[CPUOption]$\nLCDUpdateFreq 20 " + kLong + "\nEXOSC RC\n", 1,
                   15},
        OptionCase{"1023-character line read", "$[CPUOption]$\nLCDUpdateFreq 20 " + std::string(1023 - 17, 'y') + "\n",
                   0, 20},
        OptionCase{"CR LF line ends", "$[CPUOption]$\r\nEXOSC XTAL\r\nLCDUpdateFreq 30\r\n", 2, 30}));

// Both a missing file and the folder itself fail to open. Unlike a successful read, the failure
// resets neither field.
TEST(ReadCpuOptions, UnopenableFileKeepsTheValues)
{
    TestFolder folder;
    CpuOptions options;
    options.ExternalOscillatorKind = 2;
    options.LcdUpdateFreq = 30;
    EXPECT_FALSE(ReadCpuOptions(folder.At("missing.prj").c_str(), options));
    EXPECT_FALSE(ReadCpuOptions(folder.Path().c_str(), options));
    EXPECT_EQ(options.ExternalOscillatorKind, 2u);
    EXPECT_EQ(options.LcdUpdateFreq, 30u);
}

} // namespace
