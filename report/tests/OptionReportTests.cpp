// Report generation: the header placeholders of mode 1, HtmlTitle, the report files and
// their failure rules, and the RK4410 template expanded for a powered-on chip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "chip/Chip.h"
#include "project/VersionInfo.h"
#include "report/OptionReport.h"
#include "report/OptionTable.h"
#include "report/TemplateExpansion.h"
#include "report/tests/TempFolder.h"

namespace {

// Four header placeholders touch end to end ($Title$$Date$...), which the expansion reads as
// separate names.
const char* const HEADER_TEMPLATE = "<title>$HtmlTitle$</title>\n$Title$$Date$$Version$$ProgramCount$<body>";

class OptionReportTest : public ::testing::Test {
protected:
    std::unique_ptr<Chip> chip = std::make_unique<Chip>();
    VersionInfo version = MakeVersionInfo();
    TempFolder folder;

    void SetUp() override
    {
        // After reset the PC is replaced, so print mode's ProgramCount line reads PC=8123H.
        chip->PowerOnReset();
        chip->Cpu.PC = 0x8123;
    }
    std::string ExpandAt(const std::string& a_template, int a_mode, int a_hour, int a_minute)
    {
        // A fixed tm instead of the clock keeps the Date line predictable; tm_mon counts from 0
        // and tm_year from 1900, so tm_mon 5 prints as month 6.
        std::tm now{};
        now.tm_year = 2005 - 1900;
        now.tm_mon = 5; // June
        now.tm_mday = 2;
        now.tm_hour = a_hour;
        now.tm_min = a_minute;
        return ExpandOptionReport(a_template, TakeOptionState(*chip), version, a_mode, now);
    }
};

TEST_F(OptionReportTest, WindowModeDropsTheHeaderPlaceholders)
{
    // Window mode writes only HtmlTitle; the other four header names expand to nothing, leaving
    // the newline and <body>.
    EXPECT_EQ(ExpandAt(HEADER_TEMPLATE, REPORT_MODE_WINDOW, 15, 0), "<title>RK5120</title>\n<body>");
}

TEST_F(OptionReportTest, PrintModeWritesTheHeaderLines)
{
    EXPECT_EQ(ExpandAt(HEADER_TEMPLATE, REPORT_MODE_PRINT, 15, 30),
              "<title>RK5120</title>\n"
              "<p>RK5120 Report</p>\n\n"
              "Time : 2005/6/2 15:30<br>"
              "Simulation Version : 1.11<br>"
              "PC=8123H<br>"
              "<body>");
}

TEST_F(OptionReportTest, TimeFieldsArePaddedToTwoCharacters)
{
    chip->Cpu.PC = 0x0042;
    // The hour and minute are space-padded to two characters (9 and 5 give " 9: 5") while the PC
    // keeps four zero-padded hex digits.
    EXPECT_EQ(ExpandAt("$Date$|$ProgramCount$", REPORT_MODE_PRINT, 9, 5), "Time : 2005/6/2  9: 5<br>|PC=0042H<br>");
}

TEST_F(OptionReportTest, HeaderNamesAreExactAndUnknownNamesVanish)
{
    // Header names match exactly, unlike option names, and a name that is neither expands to
    // nothing.
    EXPECT_EQ(ExpandAt("[$title$][$HTMLTITLE$][$Other$]", REPORT_MODE_PRINT, 1, 1), "[][][]");
}

TEST_F(OptionReportTest, GeneratesTheFileWithTheCurrentTime)
{
    const std::string templatePath = folder.Write("t.htm", HEADER_TEMPLATE);
    const std::string reportPath = folder.At("5120.htm");
    ASSERT_TRUE(GenerateOptionReport(*chip, version, templatePath, reportPath, REPORT_MODE_PRINT));
    // The real clock is used here, so the regex allows a space-padded hour and minute.
    EXPECT_THAT(ReadBytes(reportPath),
                ::testing::MatchesRegex("<title>RK5120</title>\n<p>RK5120 Report</p>\n\n"
                                        "Time : [0-9]+/[0-9]+/[0-9]+ [ 0-9][0-9]:[ 0-9][0-9]<br>"
                                        "Simulation Version : 1\\.11<br>PC=8123H<br><body>"));

    // A second report replaces the first one completely.
    ASSERT_TRUE(GenerateOptionReport(*chip, version, templatePath, reportPath, REPORT_MODE_WINDOW));
    // The window-mode output is shorter than the print one; equality shows no bytes of the first
    // report remain.
    EXPECT_EQ(ReadBytes(reportPath), "<title>RK5120</title>\n<body>");
}

TEST_F(OptionReportTest, MissingTemplateLeavesTheOutputUntouched)
{
    const std::string reportPath = folder.Write("5120.htm", "previous report");
    EXPECT_FALSE(GenerateOptionReport(*chip, version, folder.At("missing.htm"), reportPath, REPORT_MODE_WINDOW));
    EXPECT_EQ(ReadBytes(reportPath), "previous report");

    // No template saved at start-up: every report fails without writing.
    EXPECT_FALSE(GenerateOptionReport(*chip, version, "", reportPath, REPORT_MODE_PRINT));
    EXPECT_EQ(ReadBytes(reportPath), "previous report");
    EXPECT_FALSE(GenerateOptionReport(*chip, version, "", folder.At("new.htm"), REPORT_MODE_WINDOW));
    EXPECT_FALSE(std::filesystem::exists(folder.At("new.htm")));
}

TEST_F(OptionReportTest, OutputThatCannotBeCreatedFails)
{
    const std::string templatePath = folder.Write("t.htm", "$fosc$");
    // A folder that does not exist and a path that is itself a folder both make the output
    // impossible to create.
    EXPECT_FALSE(GenerateOptionReport(*chip, version, templatePath, folder.At("no/such/folder/r.htm"), 0));
    EXPECT_FALSE(GenerateOptionReport(*chip, version, templatePath, folder.Path(), 0));
}

// Every placeholder of the shipped template is an option or a header; expanded, it keeps
// no '$' and shows the page title.
TEST_F(OptionReportTest, Rk4410TemplateExpandsCompletely)
{
    const std::string templateText = ReadBytes(RK4410_TEMPLATE_SOURCE);
    ASSERT_FALSE(templateText.empty());

    std::set<std::string> unknown;
    // The writer appends nothing and only records names that are neither an option nor a header,
    // so the expansion here serves as a scan of the template's placeholders.
    ExpandTemplate(templateText, [&unknown](std::string_view a_name, std::string&) {
        // std::less<> lets count look up the string_view without building a std::string.
        static const std::set<std::string, std::less<>> headers = {"HtmlTitle", "Title", "Date", "Version",
                                                                   "ProgramCount"};
        if (FindOption(a_name) == nullptr && headers.count(a_name) == 0) unknown.emplace(a_name);
    });
    EXPECT_THAT(unknown, ::testing::IsEmpty());

    const std::string reportPath = folder.At("5120.htm");
    ASSERT_TRUE(GenerateOptionReport(*chip, version, RK4410_TEMPLATE_SOURCE, reportPath, REPORT_MODE_PRINT));
    const std::string report = ReadBytes(reportPath);
    // An over-long name is written back with both dollar signs, so none in the report means every
    // placeholder was read as a name.
    EXPECT_EQ(report.find('$'), std::string::npos);
    EXPECT_THAT(report, ::testing::HasSubstr("<title>RK5120</title>"));
    EXPECT_THAT(report, ::testing::HasSubstr("<p>RK5120 Report</p>"));
    EXPECT_THAT(report, ::testing::HasSubstr("<td>8.00MHz(On)</td>"));
    EXPECT_THAT(report, ::testing::HasSubstr("<td>FDH</td>")); // bank after reset
}
} // namespace
