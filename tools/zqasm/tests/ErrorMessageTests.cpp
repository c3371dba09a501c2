// Faults in a source: each names its file and line, and the command writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AssembleText.h"
#include "TempFolder.h"
#include "tools/zqasm/Driver.h"

namespace {

TEST(ErrorMessages, EachFaultNamesFileAndLine)
{
    // Each source must give exactly its one message: the whole error vector is compared, so a
    // second error, or none, fails the row.
    struct Row {
        const char* source;
        const char* error;
    } rows[] = {
        {" LDY #1", "t.asm:1: unknown instruction 'LDY'"},
        {"\n LDA #100H", "t.asm:2: value 100H does not fit in a byte"},
        {" DB 1, 256", "t.asm:1: value 100H does not fit in a byte"},
        {" DW 10000H", "t.asm:1: value 10000H does not fit in a word"},
        {" RMB0 100H", "t.asm:1: zero-page address 100H out of range (00H-FFH)"},
        {" LDA (1234H)", "t.asm:1: zero-page address 1234H out of range (00H-FFH)"},
        {" JMP nowhere", "t.asm:1: undefined label 'nowhere'"},
        {"go: NOP\ngo: NOP", "t.asm:2: duplicate label 'go', first defined at t.asm:1"},
        {"n EQU 1\nn: NOP", "t.asm:2: duplicate label 'n', first defined at t.asm:1"},
        {"x EQU 1", "t.asm:1: 'x' names a CPU register and cannot be defined"},
        {" BNE 8100H", "t.asm:1: branch out of range: 8100H is +254 bytes from the next instruction (-128..+127)"},
        {" BBR1 80H,+80H", "t.asm:1: branch offset +128 out of range (-128..+127)"},
        {" LDA (80H),Y", "t.asm:1: this chip has no Y register and no (zp),Y mode"},
        {" LDA (80H,X)", "t.asm:1: this chip has no (zp,X) mode"},
        {" STX 1234H,X", "t.asm:1: 'STX' has no abs,X form"},
        {" STA #1", "t.asm:1: 'STA' has no immediate form"},
        {" LDA", "t.asm:1: 'LDA' needs an operand"},
        {" NOP 5", "t.asm:1: 'NOP' takes no operand"},
        {" BBR0 80H", "t.asm:1: 'BBR0' needs a zero-page address and a branch target (zp,target)"},
        {"PA: NOP", "t.asm:1: 'PA' is a register name and cannot be defined"},
        {"CAFEH: NOP", "t.asm:1: 'CAFEH' cannot be a label: it reads as a hexadecimal number"},
        {" LDA #12G", "t.asm:1: bad number '12G' (end it in H, O, B or a decimal digit)"},
        {" LDA #102B", "t.asm:1: bad binary number '102B'"},
        {" DB \"open", "t.asm:1: missing closing \""},
        {" ORG later\nlater: NOP", "t.asm:1: ORG uses 'later', which is defined further down; define it above this line"},
        {" SECTION MY_CODE", "t.asm:1: section name 'MY_CODE' must not contain '_'"},
        {" BANK 16", "t.asm:1: bank 16 out of range (0-15)"},
        {" ORG 4000H\n NOP", "t.asm:2: bytes at 4000H are in the bank window: choose their bank with BANK first"},
        {" ORG 1800H\n NOP", "t.asm:2: bytes at 1800H are outside the program image (4000H-7FFFH with BANK, 8000H-FFFFH)"},
        {" ORG 0FF00H\n NOP", "t.asm:2: bytes at FF00H: FF00H-FFEFH is no memory the CPU can read or run"},
        {" NOP\n ORG 8000H\n NOP", "t.asm:3: bytes at 8000H overlap bytes placed earlier (image offset 38000H)"},
        {" BANK 14\n ORG 4000H\n NOP\n ORG 8000H\n NOP", "t.asm:5: bytes at 8000H overlap bytes placed earlier (image offset 38000H)"},
        {" ORG 0FFFFH\n DW 0", "t.asm:2: the program runs past FFFFH"},
        {" INCLUDE \"missing.inc\"", "t.asm:1: cannot open include file 'missing.inc'"},
    };
    for (const Row& row : rows) {
        // The text is assembled as a file named t.asm, the name every message carries.
        const zqasm::Assembly a = AssembleText(row.source);
        EXPECT_EQ(a.errors, std::vector<std::string>{row.error}) << row.source;
    }
}

TEST(ErrorMessages, FaultsInsideAnIncludeNameThatFile)
{
    // The include is opened by the path written in the source, and its messages use that path.
    const zqasm::Assembly a = AssembleFiles({{"t.asm", " NOP\n INCLUDE \"sub/part.inc\"\n LDY #1\n"},
                                             {"sub/part.inc", "; part\n TAY\n"}});
    // Faults in the include carry its own line numbers, and the main file's lines go on counting
    // after it; both errors are reported, so assembling does not stop at the first.
    EXPECT_EQ(a.errors, (std::vector<std::string>{"sub/part.inc:2: unknown instruction 'TAY'",
                                                  "t.asm:3: unknown instruction 'LDY'"}));
}

TEST(ErrorMessages, ErrorsComeInLineOrderWhicheverPassFindsThem)
{
    const zqasm::Assembly a = AssembleText(" JMP nowhere\n LDY #1\n");
    EXPECT_EQ(a.errors, (std::vector<std::string>{"t.asm:1: undefined label 'nowhere'",
                                                  "t.asm:2: unknown instruction 'LDY'"}));
}

TEST(ErrorMessages, CommandReportsAndWritesNothing)
{
    TempFolder folder;
    // Write puts the source in the folder and returns its path, which then appears in the messages
    // as given.
    const std::string source = folder.Write("bad.asm", " NOP\n LDY #1\n");
    std::ostringstream out;
    std::ostringstream err;
    const int status = zqasm::RunZqasm({source, "-o", folder.At("bad.bin"), "-l", folder.At("bad.lst"), "-m",
                                        folder.At("bad.map")},
                                       out, err);
    EXPECT_EQ(status, zqasm::EXIT_SOURCE_ERRORS);
    // One message per fault with the source path, then a summary line with the error count.
    EXPECT_EQ(err.str(), source + ":2: unknown instruction 'LDY'\nzqasm: 1 error in " + source + "; nothing written\n");
    // None of the three outputs may exist after a failed assembly.
    for (const char* name : {"bad.bin", "bad.lst", "bad.map"}) {
        EXPECT_FALSE(std::filesystem::exists(folder.At(name))) << name;
    }
}

TEST(ErrorMessages, CommandLineFaults)
{
    TempFolder folder;
    // Only the first line of the error output is checked; with no newline, find gives npos and
    // substr keeps the whole text.
    struct Row {
        std::vector<std::string> args;
        std::string firstLine;
    } rows[] = {
        {{}, "zqasm: no source file"},
        {{"a.asm", "b.asm"}, "zqasm: more than one source file (a.asm, b.asm)"},
        {{"a.asm", "-x"}, "zqasm: unknown option -x"},
        {{"a.asm", "-o"}, "zqasm: option -o needs a value"},
        {{folder.At("none.asm")}, "zqasm: " + folder.At("none.asm") + ": cannot open the source file"},
    };
    for (const Row& row : rows) {
        std::ostringstream out;
        std::ostringstream err;
        // Every one of these command-line faults must end with EXIT_USAGE.
        EXPECT_EQ(zqasm::RunZqasm(row.args, out, err), zqasm::EXIT_USAGE);
        EXPECT_EQ(err.str().substr(0, err.str().find('\n')), row.firstLine);
    }
    std::ostringstream out;
    std::ostringstream err;
    // Help goes to the out stream, not to err, and only its first 30 characters are checked.
    EXPECT_EQ(zqasm::RunZqasm({"--help"}, out, err), zqasm::EXIT_DONE);
    EXPECT_EQ(out.str().substr(0, 30), "Usage: zqasm SOURCE.asm [optio");

    std::ostringstream version;
    // The version line is the entire out stream, newline included.
    EXPECT_EQ(zqasm::RunZqasm({"--version"}, version, err), zqasm::EXIT_DONE);
    EXPECT_EQ(version.str(), "zqasm 1.11\n");
}

} // namespace
