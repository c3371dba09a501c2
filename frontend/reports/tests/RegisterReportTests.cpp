// The register check and write count reports: their texts from the chip's statistics
// (also as counted by real store instructions) and their dialogs.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

#include "chip/RegisterStats.h"
#include "frontend/reports/RegisterReportDlg.h"
#include "frontend/reports/RegisterReportText.h"
#include "frontend/reports/tests/ReportTestSupport.h"

namespace {

// Builds the expected check text: one CRLF-ended line per register in the order given, with the
// number in two lower-case hex digits, e.g. 0x0a gives "Register 0aH has never been set.\r\n". An
// empty list gives an empty string.
std::string NeverSetLines(const std::vector<unsigned>& a_registers)
{
    std::string text;
    for (unsigned reg : a_registers) {
        char line[64];
        std::snprintf(line, sizeof line, "Register %02xH has never been set.\r\n", reg);
        text += line;
    }
    return text;
}

// Inclusive at both ends, so Range(0x04, 0x0C) yields nine registers; a_first above a_last yields
// none.
std::vector<unsigned> Range(unsigned a_first, unsigned a_last)
{
    std::vector<unsigned> out;
    for (unsigned r = a_first; r <= a_last; ++r) out.push_back(r);
    return out;
}

// Concatenates the parts in order without sorting or removing duplicates, so list order is the
// order in which the expected lines appear.
std::vector<unsigned> Join(std::initializer_list<std::vector<unsigned>> a_parts)
{
    std::vector<unsigned> out;
    for (const auto& part : a_parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The 30 registers a program must set after a power-on reset.
const std::vector<unsigned> ALL_NEVER_SET = Join({{0x01, 0x02}, Range(0x04, 0x0C), Range(0x0E, 0x13),
                                                  Range(0x16, 0x1D), Range(0x1F, 0x21), {0x23, 0x25}});

// A fresh RegisterStats has counted no writes, so every listed register appears. The find checks
// both the lower-case "0aH" and that 0bH follows 0aH directly.
TEST(RegisterCheckText, AfterPowerOnListsEveryRegisterToSetInLowerCaseHex)
{
    RegisterStats stats;
    const std::string text = RegisterCheckText(stats);
    EXPECT_EQ(text, NeverSetLines(ALL_NEVER_SET));
    EXPECT_NE(text.find("Register 0aH has never been set.\r\nRegister 0bH"), std::string::npos);
}

// Writing three registers removes exactly their lines and keeps the rest in order. Once every
// listed register is written, the text becomes the single line, with no trailing CRLF.
TEST(RegisterCheckText, SetRegistersDropOutAndAllSetGivesTheOneLine)
{
    RegisterStats stats;
    stats.CountWrite(0x01);
    stats.CountWrite(0x1d);
    stats.CountWrite(0x25);
    std::vector<unsigned> left;
    for (unsigned r : ALL_NEVER_SET)
        if (r != 0x01 && r != 0x1d && r != 0x25) left.push_back(r);
    EXPECT_EQ(RegisterCheckText(stats), NeverSetLines(left));

    // Registers written in the first half are written again here; the text still becomes the one
    // line, so a repeated write brings no line back.
    for (unsigned r : ALL_NEVER_SET) stats.CountWrite(r);
    EXPECT_EQ(RegisterCheckText(stats), "All registers are set completely.");
}

// Five writes to 0x10 before the reset check that ResetWriteCounts clears the counters. The
// expected text covers 0x01 through 0x25, 37 lines, each at 0.
TEST(WriteCountText, AfterResetWriteCountListsThirtySevenZeroLines)
{
    RegisterStats stats;
    for (int i = 0; i < 5; ++i) stats.CountWrite(0x10);
    stats.ResetWriteCounts();
    std::string expected;
    for (unsigned r = 0x01; r <= 0x25; ++r) {
        char line[80];
        std::snprintf(line, sizeof line, "I/O register %02xH has been written 0 time(s).\r\n", r);
        expected += line;
    }
    EXPECT_EQ(WriteCountText(stats), expected);
}

// Two writes to register 0 are counted but never listed. 0x0a written three times shows 3, and 25H
// is the last line. rfind with position 0 is a starts-with check.
TEST(WriteCountText, ShowsEachCounterButNotRegisterZero)
{
    RegisterStats stats;
    for (uint32_t reg : {0x00u, 0x00u, 0x0au, 0x0au, 0x0au, 0x25u}) stats.CountWrite(reg);
    const std::string text = WriteCountText(stats);
    EXPECT_EQ(text.find("register 00H"), std::string::npos);
    EXPECT_EQ(text.rfind("I/O register 01H has been written 0 time(s).\r\n", 0), 0u);
    EXPECT_NE(text.find("I/O register 0aH has been written 3 time(s).\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("I/O register 25H has been written 1 time(s).\r\n"));
}

// Store instructions run by the CPU are what the reports count.
TEST(RegisterReports, CountTheProgramsStores)
{
    // The three instructions are copied to 0x8000 and PC is pointed at the first before three
    // single steps run them. The reports then read the chip's own statistics: 23H leaves the check
    // text, while 25H, never stored to, stays.
    auto machine = PoweredOnMachine();
    Chip& chip = machine->GetChip();
    const uint8_t program[] = {0xA9, 0x02, 0x85, 0x23, 0xE6, 0x23}; // LDA #02H; STA 23H; INC 23H
    for (size_t i = 0; i < sizeof program; ++i) chip.ChipMemory[0x8000 + i] = program[i];
    chip.Cpu.PC = 0x8000;
    for (int i = 0; i < 3; ++i) machine->GetRunControl().SingleStep();

    EXPECT_NE(WriteCountText(chip.Stats).find("I/O register 23H has been written 1 time(s).\r\n"), std::string::npos);
    EXPECT_EQ(RegisterCheckText(chip.Stats).find("Register 23H"), std::string::npos);
    EXPECT_NE(RegisterCheckText(chip.Stats).find("Register 25H has never been set."), std::string::npos);
}

// The fixture only makes sure the QApplication exists before any dialog is made.
class RegisterReportDlgTest : public WidgetTest {};

// One written register keeps both texts long. Each case makes its dialog through the factory and
// compares the title, the read-only state and the text.
TEST_F(RegisterReportDlgTest, EachDialogShowsItsCaptionAndTextReadOnly)
{
    RegisterStats stats;
    stats.CountWrite(0x02);
    struct Case {
        CRegisterReportDlg* dialog;
        QString caption;
        std::string text;
    };
    const Case cases[] = {
        {CRegisterReportDlg::CreateRegisterCheck(stats), QStringLiteral("Register Check Report"),
         RegisterCheckText(stats)},
        {CRegisterReportDlg::CreateWriteCount(stats), QStringLiteral("Register write count"), WriteCountText(stats)},
    };
    for (const Case& c : cases) {
        // The unique_ptr takes the dialog the factory returned, so each one is destroyed at the
        // end of its iteration.
        std::unique_ptr<CRegisterReportDlg> dialog(c.dialog);
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_TRUE(dialog->TextField()->isReadOnly());
        QString shown = QString::fromStdString(c.text);
        // The expected texts end lines with CRLF while the field holds LF, so they are converted
        // first. The block count is then the newline count plus one, since the trailing newline
        // leaves an empty last block.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(dialog->TextField()->toPlainText(), shown);
        EXPECT_EQ(dialog->TextField()->document()->blockCount(), int(shown.count(QLatin1Char('\n'))) + 1);
    }
}

// Writing every register from 0 to STAT_REGISTER_COUNT-1 once makes the check text the "all set"
// line and the count text start with 01H at 1. WhenModal is armed before each show call, because
// show blocks in the modal loop until the OK click closes the dialog.
TEST_F(RegisterReportDlgTest, ModalReportsCloseWithOk)
{
    RegisterStats stats;
    for (unsigned r = 0; r < STAT_REGISTER_COUNT; ++r) stats.CountWrite(r);
    QStringList seen;
    for (auto show : {&ShowRegisterCheckReport, &ShowWriteCountReport}) {
        WhenModal([&seen](QWidget* a_modal) {
            auto* dialog = qobject_cast<CRegisterReportDlg*>(a_modal);
            ASSERT_NE(dialog, nullptr);
            // Records only the title and the first shown line, joined as "title|line".
            seen << dialog->windowTitle() + "|" + dialog->TextField()->toPlainText().section('\n', 0, 0);
            QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        show(nullptr, stats);
    }
    EXPECT_EQ(seen, QStringList({"Register Check Report|All registers are set completely.",
                                 "Register write count|I/O register 01H has been written 1 time(s)."}));
}

} // namespace
