// tevrin-run as CI uses it: the built program on small assembled projects, with stand-in
// plug-ins, and on the demo with the real ones once they are beside the program.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "app/tests/RunnerProcess.h"

namespace {

// Addresses below follow from the encoding: LDX #imm, LDA #imm 2 bytes, TXS 1, STA abs 3.
const char* const STORE_AND_SPIN = R"(
        ORG 8000H
Reset:  LDX #0FFH          ; 8000H
        TXS                ; 8002H
        LDA #05H           ; 8003H
        STA 1800H          ; 8005H
        LDA #0AAH          ; 8008H
        STA 1801H          ; 800AH
Spin:   INX                ; 800DH
        BRA Spin           ; 800EH
        ORG 0FFFCH
        DW Reset
        DW Reset
)";

// One trace line taken apart: "hhhh-" address, the bytes' nine columns, thirteen blanks,
// mnemonic, operand, then A= X= SP= the flags and TotalCycles.
struct TraceLine {
    // Address is the four hex digits before the dash. A and X are kept as the two hex digits
    // printed. Flags is the seven-letter field. SP is checked when the line is parsed but not
    // kept.
    std::string address, mnemonic, operand, a, x, flags;
    // The TotalCycles count that ends the line.
    unsigned long cycles = 0;
};

// Checks the fixed columns first, then finds the registers by " A=" and reads everything after it
// with one sscanf. Returns false at the first mismatch, in which case a_out may already be partly
// filled.
bool ParseTraceLine(const std::string& a_line, TraceLine& a_out)
{
    // Column 4 must be the dash after the four-digit address. Forty characters is enough to reach
    // past the blank run that is checked next.
    if (a_line.size() < 40 || a_line[4] != '-') return false;
    // Columns 14 to 26 are the thirteen blanks that follow the nine byte columns (5 to 13), so the
    // instruction text always starts at column 27.
    if (a_line.substr(14, 13) != std::string(13, ' ')) return false;
    a_out.address = a_line.substr(0, 4);
    const size_t registers = a_line.find(" A=");
    if (registers == std::string::npos) return false;
    // The instruction text is whatever lies between column 27 and " A=". Trailing blanks are
    // trimmed so that an instruction without an operand leaves nothing after the mnemonic.
    std::string code = a_line.substr(27, registers - 27);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    // Splits at the first blank. "LDA #05H" gives mnemonic "LDA" and operand "#05H", with any run
    // of blanks between them skipped. "TXS" has no blank, so its operand is "".
    const size_t blank = code.find(' ');
    a_out.mnemonic = code.substr(0, blank);
    a_out.operand = blank == std::string::npos ? "" : code.substr(code.find_first_not_of(' ', blank));
    // Each register buffer holds two digits plus the terminator, and the flags buffer holds seven
    // letters plus the terminator, matching the %2 and %7 widths in the format.
    char a[3], x[3], sp[3], flags[8];
    int used = 0;
    // Hex digits must be upper case. %n is not counted as a conversion, so exactly five fields
    // must be read; otherwise the line is rejected.
    if (std::sscanf(a_line.c_str() + registers, " A=%2[0-9A-F] X=%2[0-9A-F] SP=%2[0-9A-F] %7[A-Za-z] %lu%n", a, x,
                    sp, flags, &a_out.cycles, &used) != 5)
        return false;
    // %n records how far sscanf got. That point must be the end of the line, so anything after the
    // cycle count makes the line invalid.
    if (registers + size_t(used) != a_line.size()) return false;
    a_out.a = a;
    a_out.x = x;
    a_out.flags = flags;
    // Each flag position must hold its own letter from NVBDIZC, in that order. Case is ignored, so
    // for example "nvBdIzc" passes.
    const std::string names = "NVBDIZC";
    if (a_out.flags.size() != names.size()) return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a_out.flags[i])) != names[i]) return false;
    return true;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { folder.LinkStandInPlugins(); }
    // A project whose reset code is `body`, placed at 8000H.
    std::string Project(const std::string& a_body)
    {
        // The body follows LDX #0FFH (8000H) and TXS (8002H), so it starts at 8003H. Both words at
        // 0FFFCH point at Reset.
        return folder.AssembleProject("fixture", "        ORG 8000H\nReset:  LDX #0FFH\n        TXS\n" + a_body +
                                                     "        ORG 0FFFCH\n        DW Reset\n        DW Reset\n");
    }
    RunnerFolder folder;
};

TEST_F(RunnerTest, HelpNamesEveryOptionAndTheNeedForAnEnd)
{
    // Called directly rather than through folder.Run, because --help needs no project and no end
    // condition.
    ProcessResult r = RunProcess(TEVRIN_RUN_PATH, {"--help"}, folder.Path());
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--cycles N", "--until ADDR", "--break ADDR", "--watch ADDR[:TO][:r|w|rw][:COND]",
                               "--free", "--realtime",
                               "--key CYCLE:KEY:HOLD", "--lcd FILE.png", "--qv FILE.png", "--report FILE.htm",
                               "--trace FILE", "--trace-limit BYTES", "--profile FILE.csv", "--mem FROM:TO", "--state", "Exit status", "TEVRIN_PROGRAM_FOLDER"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // The newline inside the expected text pins where the help text breaks that sentence.
    EXPECT_NE(r.out.find("At least one of --cycles, --until, --break and\n--watch must be given"), std::string::npos);
}

TEST_F(RunnerTest, VersionNamesTheProgramAndItsRelease)
{
    ProcessResult r = RunProcess(TEVRIN_RUN_PATH, {"--version"}, folder.Path());
    EXPECT_EQ(r.status, 0);
    // The exact whole line, newline included, with nothing on standard error.
    EXPECT_EQ(r.out, "tevrin-run 5120 v1.11 Alpha\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(RunnerTest, BadArgumentsExitWithTwoAndNoOutput)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // Each set is wrong in one way: nothing at all, or no project, or no end condition. Others
    // give a count with a suffix, or 2^32, which does not fit in 32 bits. In one, --cycles takes
    // the project as its value. Others give an address past 0FFFFH, a range whose start is above
    // its end, a range with no end, a key with no hold, or an unknown key name. The rest are an
    // unknown option, two projects, a trace limit that is zero, has a suffix, or has no trace, and
    // a profile with no name or an empty one.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--cycles", "100"},
        {prj},
        {"--cycles", "12x", prj},
        {"--cycles", "4294967296", prj},
        {"--cycles", prj},
        {"--until", "10000H", prj},
        {"--break", "nonsense", prj},
        {"--mem", "1810H:1800H", "--cycles", "1", prj},
        {"--mem", "1800H", "--cycles", "1", prj},
        {"--key", "10:enter", "--cycles", "1", prj},
        {"--key", "10:ctrl:5", "--cycles", "1", prj},
        {"--bogus", "--cycles", "1", prj},
        {"--cycles", "1", prj, prj},
        {"--trace-limit", "0", "--trace", folder.At("t"), "--cycles", "1", prj},
        {"--trace-limit", "1k", "--trace", folder.At("t"), "--cycles", "1", prj},
        {"--trace-limit", "1000", "--cycles", "1", prj},
        {"--cycles", "1", prj, "--profile"},
        {"--profile", "", "--cycles", "1", prj},
    };
    // Every bad set must exit with 2, print nothing on standard output and explain itself on
    // standard error. The joined arguments label any failure.
    for (const std::vector<std::string>& args : bad) {
        ProcessResult r = folder.Run(args);
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        EXPECT_NE(r.err, "") << joined;
    }
}

TEST_F(RunnerTest, AProjectThatCannotBeLoadedExitsWithTwo)
{
    ProcessResult r = folder.Run({"--cycles", "10", folder.At("missing.prj")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Can't load the project " + folder.At("missing.prj") + "."), std::string::npos) << r.err;
}

TEST_F(RunnerTest, AProjectOrListingThatIsAFifoIsRefusedWithoutWaiting)
{
    // A FIFO no one writes: a blocking open would wait for ever.
    ASSERT_EQ(::mkfifo(folder.At("fifo").c_str(), 0600), 0);
    // The FIFO is given as the project itself, so refusing it is a load error with status 2.
    ProcessResult r = folder.Run({"--cycles", "10", folder.At("fifo")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("error: " + folder.At("fifo") + " is not a regular file: it was not read."), std::string::npos)
        << r.err;

    // The project file gets a [ListFile] section naming the FIFO. An unreadable listing is
    // reported, but the run still goes on and exits with 0.
    const std::string project = Project("Spin:   BRA Spin\n");
    std::ofstream(project, std::ios::app) << "$[ListFile]$\nfifo\n";
    r = folder.Run({"--cycles", "10", project});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("error: " + folder.At("fifo") + " is not a regular file: it was not read."), std::string::npos)
        << r.err;
}

TEST_F(RunnerTest, APlugInThatCannotBeBoundExitsWithTwo)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    std::filesystem::remove(folder.Plugins() + "/Lumsel.dll");
    ProcessResult r = folder.Run({"--cycles", "10", prj});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Dll Load Error!: Can't load Lumsel.dll."), std::string::npos) << r.err;
}

TEST_F(RunnerTest, StopsOnceTheCycleCountIsReached)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // The cycle limit must end the run the same way in both pacing modes.
    for (const char* mode : {"--realtime", "--free"}) {
        ProcessResult r = folder.Run({"--cycles", "1000", mode, "--state", prj});
        ASSERT_EQ(r.status, 0) << mode << r.err;
        EXPECT_EQ(Field(r.out, "stop"), "\"cycles\"");
        EXPECT_EQ(Field(r.out, "error"), "null");
        const unsigned long total = std::stoul(Field(r.out, "TotalCycles"));
        EXPECT_GE(total, 1000u) << mode;
        // The limit is checked after each instruction, so TotalCycles can pass 1000 by at most 7
        // and stay below 1008.
        EXPECT_LT(total, 1008u) << mode; // the step that reached it is the last
    }
}

TEST_F(RunnerTest, StopsAtTheRunToAddressAndAtABreakPoint)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // 800AH is reached before 800DH, so the run-to address wins. PC 32778 is 800AH. A is 170
    // (0AAH), so LDA #0AAH has already run. SP is 255, from TXS.
    ProcessResult until = folder.Run({"--until", "800AH", "--break", "800DH", "--state", prj});
    ASSERT_EQ(until.status, 0) << until.err;
    EXPECT_EQ(Field(until.out, "stop"), "\"until\"");
    EXPECT_EQ(Field(until.out, "PC"), "32778");
    EXPECT_EQ(Field(until.out, "A"), "170");
    EXPECT_EQ(Field(until.out, "SP"), "255");

    // Of the two break points, 8003H is reached first. PC 32771 is 8003H, and X is 255 because LDX
    // #0FFH has run.
    ProcessResult brk = folder.Run({"--break", "8003H", "--break", "800DH", "--cycles", "100000", "--state", prj});
    ASSERT_EQ(brk.status, 0) << brk.err;
    EXPECT_EQ(Field(brk.out, "stop"), "\"break\"");
    EXPECT_EQ(Field(brk.out, "PC"), "32771");
    EXPECT_EQ(Field(brk.out, "X"), "255");
}

TEST_F(RunnerTest, ABreakPointWithAConditionStopsWhereItHolds)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // X counts up from 0 at 800EH; the map's symbols stand for their values.
    ProcessResult r = folder.Run({"--break", "800EH:X == 3 && [1800H] == 5 && PC == Spin + 1", "--cycles",
                                  "100000", "--state", prj});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "stop"), "\"break\"");
    EXPECT_EQ(Field(r.out, "PC"), "32782");
    EXPECT_EQ(Field(r.out, "X"), "3");

    ProcessResult bad = folder.Run({"--break", "800EH:X == lop", "--cycles", "100", prj});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // 5 is the offset of 'l' in "X == lop". The --break address and colon are not counted in the
    // offset.
    EXPECT_NE(bad.err.find("--break 800EH: Condition: unknown symbol 'lop' at 5"), std::string::npos) << bad.err;
}

TEST_F(RunnerTest, AWatchpointStopsAfterTheAccessAndPrintsWhatHappened)
{
    // STA 85H writes 05H through the zero-page view, and STA 1805H then writes 00H to the same
    // byte. A watch with the condition value == 0 therefore skips the first write and stops on the
    // second.
    const std::string prj = Project(R"(
        LDA #05H           ; 8003H
        STA 85H            ; 8005H, the zero page view of 1805H
        LDA #00H           ; 8007H
        STA 1805H          ; 8009H
        LDA IER            ; 800CH
Spin:   INX                ; 800EH
        BRA Spin
)");
    struct Case {
        std::vector<std::string> watches;
        const char* line; // the first line of standard output
        const char* pc;
    } const cases[] = {
        {{"1805H:w:value == 0"}, "Write 1805H: 05H -> 00H by 8009H STA 1805H", "32780"},
        {{"1005H:1005H:w:value == 0"}, "Write 1805H: 05H -> 00H by 8009H STA 1805H", "32780"}, // high nibble view
        {{"IER:r", "1900H"}, "Read 000EH: 88H by 800CH LDA IER", "32782"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        // Each watch is given with its own --watch option.
        for (const std::string& w : c.watches) args.insert(args.end(), {"--watch", w});
        args.insert(args.end(), {"--cycles", "100000", "--state", prj});
        ProcessResult r = folder.Run(args);
        ASSERT_EQ(r.status, 0) << c.watches[0] << ": " << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.line) << c.watches[0];
        EXPECT_EQ(Field(r.out, "stop"), "\"watch\"") << c.watches[0];
        EXPECT_EQ(Field(r.out, "PC"), c.pc) << c.watches[0];
    }

    // The free run carries no checks: it ignores watchpoints and says so.
    ProcessResult free = folder.Run({"--free", "--watch", "1805H", "--cycles", "1000", "--state", prj});
    ASSERT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(Field(free.out, "stop"), "\"cycles\"");
    // The watchpoint is not enforced, so the cycle limit ends the run, and the program says on
    // standard error that watchpoints are ignored.
    EXPECT_NE(free.err.find("The free run ignores watchpoints."), std::string::npos) << free.err;

    ProcessResult bad = folder.Run({"--watch", "1805H:w:lop", "--cycles", "100", prj});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("--watch 1805H:w:lop: Condition: unknown symbol 'lop' at 0"), std::string::npos)
        << bad.err;
}

TEST_F(RunnerTest, TheProfileTellsPerSymbolWhereTheRunsCyclesWent)
{
    // Each pass through Loop is JSR, INX and BRA, and each call runs NOP and RTS in Sub. Reset
    // runs two instructions exactly once.
    const std::string prj = folder.AssembleProject("calls", R"(
        ORG 8000H
Reset:  LDX #0FFH
        TXS
Loop:   JSR Sub
        INX
        BRA Loop
Sub:    NOP
        RTS
        ORG 0FFFCH
        DW Reset
        DW Reset
)");
    const std::string csv = folder.At("profile.csv");
    ProcessResult r = folder.Run({"--cycles", "1000", "--profile", csv, "--state", prj});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(csv);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "symbol,calls,instructions,cycles,share");
    // One CSV row, keyed by the symbol name in rows, with order keeping the rows in the order they
    // were written.
    struct Row {
        unsigned long calls = 0, instructions = 0, cycles = 0;
        double share = 0;
    };
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
    unsigned long cycles = 0;
    double shares = 0;
    while (std::getline(in, line)) {
        char name[32];
        Row row;
        // The name is read up to the first comma, at most 31 characters. A row that does not parse
        // into all five fields fails the test.
        ASSERT_EQ(std::sscanf(line.c_str(), "%31[^,],%lu,%lu,%lu,%lf", name, &row.calls, &row.instructions,
                              &row.cycles, &row.share),
                  5)
            << line;
        rows[name] = row;
        order.push_back(name);
        cycles += row.cycles;
        shares += row.share;
    }
    // Every cycle of the run (from the reset's 0) is in the table, the most first.
    EXPECT_EQ(cycles, std::stoul(Field(r.out, "TotalCycles")));
    // Each share is rounded in the file, so the sum is allowed to be slightly off 100.
    EXPECT_NEAR(shares, 100.0, 0.05);
    // The rows are sorted by cycles, with the most first: the loop body, then the subroutine, then
    // the one-off reset code.
    EXPECT_EQ(order, (std::vector<std::string>{"Loop", "Sub", "Reset"}));
    // Nothing calls Reset or Loop. Only JSR counts as a call.
    EXPECT_EQ(rows["Reset"].instructions, 2u);
    EXPECT_EQ(rows["Reset"].calls, 0u);
    EXPECT_EQ(rows["Loop"].calls, 0u);
    const unsigned long calls = rows["Sub"].calls;
    EXPECT_GT(calls, 10u);
    // The run may end inside Sub or between its return and the next call.
    EXPECT_GE(rows["Sub"].instructions, 2 * calls - 1);
    EXPECT_LE(rows["Sub"].instructions, 2 * calls);
    // The loop has three instructions per call. After the last JSR, the loop may have run only JSR
    // (3 × calls − 2), JSR and INX (− 1), or all three.
    EXPECT_GE(rows["Loop"].instructions, 3 * calls - 2);
    EXPECT_LE(rows["Loop"].instructions, 3 * calls);

    // The free run counts nothing, says so and still writes the table's header.
    ProcessResult free = folder.Run({"--free", "--cycles", "1000", "--profile", csv, prj});
    ASSERT_EQ(free.status, 0) << free.err;
    EXPECT_NE(free.err.find("The free run counts no cycle profile."), std::string::npos) << free.err;
    std::ifstream empty(csv);
    std::stringstream text;
    text << empty.rdbuf();
    EXPECT_EQ(text.str(), "symbol,calls,instructions,cycles,share\n");

    // A profile that cannot be written is a failed output.
    ProcessResult bad = folder.Run({"--cycles", "100", "--profile", folder.At("no/such/p.csv"), prj});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("Can't write the profile"), std::string::npos) << bad.err;
}

TEST_F(RunnerTest, PrintsMemoryRangesInLinesOfSixteenBytes)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // 8000H to 8010H is 17 bytes: a full line of 16, then one more line for 8010H. Without
    // --state, standard output carries only the memory lines.
    ProcessResult r = folder.Run({"--until", "800DH", "--mem", "1800H:1801H", "--mem", "8000H:8010H", prj});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "1800H: 05 AA\n"
              "8000H: A2 FF 9A A9 05 8D 00 18 A9 AA 8D 01 18 E8 80 FD\n"
              "8010H: FF\n");
}

TEST_F(RunnerTest, AnUndefinedOpcodeIsASimulationError)
{
    // JMP sends execution to 8123H, where the byte 02H is not a defined opcode. PC stays at 33059,
    // which is 8123H.
    const std::string prj = Project("        JMP 8123H\n        ORG 8123H\n        DB 02H\n");
    ProcessResult r = folder.Run({"--cycles", "100000", "--state", prj});
    EXPECT_EQ(r.status, 1);
    const std::string message = "Error instruction (OP code) at address 8123H.";
    // The same message appears after "Error: " on standard error and as the "error" field of the
    // state object.
    EXPECT_NE(r.err.find("Error: " + message + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Field(r.out, "stop"), "\"error\"");
    EXPECT_EQ(Field(r.out, "error"), "\"" + message + "\"");
    EXPECT_EQ(Field(r.out, "PC"), "33059");
}

TEST_F(RunnerTest, AWriteIntoRomIsAnErrorOfTheDebugRunOnly)
{
    // STA 9000H writes into a range that allows only reading and programming.
    const std::string prj = Project("        LDA #12H\n        STA 9000H\nDone:   BRA Done\n");
    ProcessResult debug = folder.Run({"--cycles", "100000", "--state", prj});
    EXPECT_EQ(debug.status, 1);
    const std::string message = "Memoary access error.\r\n9000H only allow \"Read and Program\". \n"
                                "But your operation is \"Write\"";
    EXPECT_NE(debug.err.find("Memory Access Error!!: " + message), std::string::npos) << debug.err;
    EXPECT_EQ(Field(debug.out, "error"),
              "\"Memoary access error.\\u000d\\u000a9000H only allow \\\"Read and Program\\\". \\u000a"
              "But your operation is \\\"Write\\\"\"");

    // The free run checks no access: it goes on to Done (8008H).
    ProcessResult free = folder.Run({"--free", "--until", "8008H", "--state", prj});
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(Field(free.out, "stop"), "\"until\"");
}

TEST_F(RunnerTest, TracesEveryExecutedInstructionWithTheStateItFinds)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // The run stops on arriving at 800AH, so only the five instructions from 8000H to 8008H appear
    // in the trace.
    ProcessResult r = folder.Run({"--until", "800AH", "--trace", folder.At("run.trace"), "--state", prj});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream trace(ReadWholeFile(folder.At("run.trace")));
    // A and X are the values before each instruction runs. TXS shows X = FF left by LDX, and STA
    // shows A = 05 loaded just before.
    const std::vector<std::vector<std::string>> expected = {
        {"8000", "LDX", "#FFH", "00", "00"}, {"8002", "TXS", "", "00", "FF"},
        {"8003", "LDA", "#05H", "00", "FF"}, {"8005", "STA", "1800H", "05", "FF"},
        {"8008", "LDA", "#AAH", "05", "FF"},
    };
    std::string line;
    unsigned long previousCycles = 0;
    size_t n = 0;
    while (std::getline(trace, line)) {
        TraceLine t;
        ASSERT_TRUE(ParseTraceLine(line, t)) << line;
        ASSERT_LT(n, expected.size()) << line;
        EXPECT_EQ(t.address, expected[n][0]);
        EXPECT_EQ(t.mnemonic, expected[n][1]);
        EXPECT_EQ(t.operand, expected[n][2]);
        EXPECT_EQ(t.a, expected[n][3]);
        EXPECT_EQ(t.x, expected[n][4]);
        const unsigned long cycles = t.cycles;
        // The cycle count must strictly increase from one line to the next.
        if (n > 0) {
            EXPECT_GT(cycles, previousCycles) << line;
        }
        previousCycles = cycles;
        ++n;
    }
    EXPECT_EQ(n, expected.size());
    // LDA #imm takes two cycles.
    EXPECT_EQ(std::stoul(Field(r.out, "TotalCycles")), previousCycles + 2);
}

TEST_F(RunnerTest, OutputsThatCannotBeMadeExitWithTwo)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    // The stand-in LCD has no window.
    ProcessResult lcd = folder.Run({"--cycles", "100", "--lcd", folder.At("lcd.png"), prj});
    EXPECT_EQ(lcd.status, 2);
    EXPECT_NE(lcd.err.find("The LCD plug-in has no window to picture."), std::string::npos) << lcd.err;
    // The trace cannot be created in a folder that does not exist.
    ProcessResult trace = folder.Run({"--cycles", "100", "--trace", folder.At("no/such/folder/t"), prj});
    EXPECT_EQ(trace.status, 2);
}

// The names in a folder that start with a_prefix: an output and any temporary file of it.
std::vector<std::string> NamesStartingWith(const std::string& a_folder, const std::string& a_prefix)
{
    // Matches by prefix, so a temporary file named after the output is caught as well as the
    // output itself.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(a_folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(a_prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST_F(RunnerTest, AnOutputOnAFullDeviceExitsWithTwo)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    struct Case {
        const char* option;
        const char* message;
    };
    // Only the trace message carries the system's reason in parentheses.
    const Case cases[] = {
        {"--trace", "Can't write the trace file /dev/full (No space left on device)."},
        {"--report", "Can't write the option report /dev/full."},
    };
    for (const Case& c : cases) {
        ProcessResult r = folder.Run({"--cycles", "100000", c.option, "/dev/full", "--state", prj});
        EXPECT_EQ(r.status, 2) << c.option << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// tevrin-run on a disk that fills up: the file size limit of the process (ulimit -f, in
// 512-byte blocks) stands in for it, with SIGXFSZ ignored so that a write past it fails
// as one on a full disk does. The output goes through a pipe, which no limit cuts short,
// and only the lines about writing and the --state line are kept; the exit status
// follows them.
ProcessResult RunOnFullDisk(const RunnerFolder& a_folder, int a_nBlocks, const std::vector<std::string>& a_args)
{
    // The limit is set in the shell and inherited by the program. Standard error is merged into
    // the pipe, and exit=$? records the program's status before grep filters the lines.
    const std::string script = "trap '' XFSZ; ulimit -f " + std::to_string(a_nBlocks) +
                               "; { \"$@\" 2>&1; echo \"exit=$?\"; } | grep -E \"Can't write|^exit=|stop\"";
    // "sh" becomes $0, so "$@" is the program path followed by a_args.
    std::vector<std::string> args = {"-c", script, "sh", TEVRIN_RUN_PATH};
    args.insert(args.end(), a_args.begin(), a_args.end());
    // The variable tells the program where the folder's plug-ins are.
    ProcessResult r = RunProcess("/bin/sh", args, a_folder.Path(), {"TEVRIN_PROGRAM_FOLDER=" + a_folder.Plugins()});
    const size_t exit = r.out.rfind("exit=");
    // The status is taken from the last "exit=" line, or -1 if none arrives. Both out and err then
    // hold the filtered text, so callers can search either one.
    r.status = exit == std::string::npos ? -1 : std::atoi(r.out.c_str() + exit + 5);
    r.err = r.out;
    return r;
}

TEST_F(RunnerTest, ATraceThatCannotBeWrittenEndsTheRunAndLeavesNothing)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    folder.Write("old.trace", "the trace of an earlier run\n");
    // An end that would take minutes to reach: the first failed write ends the run.
    for (const char* name : {"run.trace", "old.trace"}) {
        // 64 blocks is 32768 bytes, so the trace hits the limit early. The run is repeated for a
        // new name and for one that already exists.
        ProcessResult r = RunOnFullDisk(folder, 64, {"--cycles", "4294967295", "--trace", folder.At(name), "--state", prj});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("Can't write the trace file " + folder.At(name) + " (File too large)."), std::string::npos)
            << r.err;
        EXPECT_EQ(Field(r.out, "stop"), "\"error\"") << r.out;
        // The failed write ends the run long before the requested count.
        EXPECT_LT(std::stoul(Field(r.out, "TotalCycles")), 10000000ul) << r.out;
    }
    // Neither the new trace nor any temporary file of it is left behind. The existing old.trace
    // keeps its earlier content.
    EXPECT_TRUE(NamesStartingWith(folder.Path(), "run.trace").empty());
    EXPECT_EQ(NamesStartingWith(folder.Path(), "old.trace"), std::vector<std::string>{"old.trace"});
    EXPECT_EQ(ReadWholeFile(folder.At("old.trace")), "the trace of an earlier run\n");
}

TEST_F(RunnerTest, TheTraceLimitEndsTheRunWithWholeLines)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    ProcessResult r = folder.Run({"--cycles", "4294967295", "--trace", folder.At("run.trace"), "--trace-limit",
                                  "10000", "--state", prj});
    // Reaching the trace limit is a run error, so the status is 1, not 2.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string message = "The trace reached its limit of 10000 bytes (--trace-limit); the run was stopped.";
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(Field(r.out, "stop"), "\"error\"");
    EXPECT_EQ(Field(r.out, "error"), "\"" + message + "\"");
    const std::string trace = ReadWholeFile(folder.At("run.trace"));
    EXPECT_LE(trace.size(), 10000u);
    // Only whole lines are written, so the file ends less than one line short of the limit: at
    // most 10000 bytes and more than 9800.
    EXPECT_GT(trace.size(), 9800u);
    ASSERT_FALSE(trace.empty());
    // The final newline, and every line parsing below, show that no line was cut.
    EXPECT_EQ(trace.back(), '\n');
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        TraceLine t;
        EXPECT_TRUE(ParseTraceLine(line, t)) << line;
    }
}

TEST_F(RunnerTest, WritesTheOptionReport)
{
    const std::string prj = folder.AssembleProject("spin", STORE_AND_SPIN);
    ProcessResult r = folder.Run({"--cycles", "100", "--report", folder.At("options.htm"), prj});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = ReadWholeFile(folder.At("options.htm"));
    // The report is markup and contains the chip name RK5120.
    EXPECT_NE(report.find("<"), std::string::npos);
    EXPECT_NE(report.find("RK5120"), std::string::npos);
    // The template copy is gone with the program.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Plugins()))
        EXPECT_EQ(entry.path().filename().string().rfind("HTM", 0), std::string::npos) << entry.path();
}

} // namespace

namespace {

// How many different colours a picture has (1 for a blank one).
size_t Colours(const std::string& a_path)
{
    // A file that cannot be read gives a null image with no pixels, and so 0 colours.
    QImage image(QString::fromStdString(a_path));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(RunnerDemo, PicturesTheLcdAndTheDisplayController)
{
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"Lumsel.dll", "QV5820.dll"})) GTEST_SKIP() << "LCD or display controller not built";
    // Two million cycles are enough for the demo to draw something, so each picture must have more
    // than one colour.
    ProcessResult r = folder.Run({"--cycles", "2000000", "--lcd", folder.At("lcd.png"), "--qv", folder.At("qv.png"),
                                  "--state", DEMO_PROJECT});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "stop"), "\"cycles\"");
    EXPECT_GT(Colours(folder.At("lcd.png")), 1u);
    EXPECT_GT(Colours(folder.At("qv.png")), 1u);
}

TEST(RunnerDemo, APictureOnAFullDeviceExitsWithTwo)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"Lumsel.dll", "QV5820.dll"})) GTEST_SKIP() << "LCD or display controller not built";
    for (const char* option : {"--lcd", "--qv"}) {
        // Each picture option is tried on its own, and both must fail with the same message.
        ProcessResult r = folder.Run({"--cycles", "100000", option, "/dev/full", DEMO_PROJECT});
        EXPECT_EQ(r.status, 2) << option << r.err;
        EXPECT_NE(r.err.find("Can't write the picture /dev/full (No space left on device)."), std::string::npos)
            << r.err;
    }
}

TEST(RunnerDemo, APictureOnAFullDiskLeavesNoFile)
{
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"Lumsel.dll"})) GTEST_SKIP() << "LCD not built";
    folder.Write("old.png", "an older picture");
    // Room for the template copy and the standard error text, not for the picture.
    for (const char* name : {"lcd.png", "old.png"}) {
        // One block is 512 bytes. Writing the picture fails, whether to a new name or over an
        // existing file.
        ProcessResult r = RunOnFullDisk(folder, 1, {"--cycles", "2000000", "--lcd", folder.At(name), DEMO_PROJECT});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("Can't write the picture " + folder.At(name)), std::string::npos) << r.err;
    }
    // No lcd.png or temporary file of it remains, and the old file keeps its content.
    EXPECT_TRUE(NamesStartingWith(folder.Path(), "lcd.png").empty());
    EXPECT_EQ(ReadWholeFile(folder.At("old.png")), "an older picture");
}

TEST(RunnerDemo, APressedKeyChangesWhatTheFirmwareKeeps)
{
    RunnerFolder folder;
    if (!LinkBuiltPlugins(folder, {"ZqKey.dll"})) GTEST_SKIP() << "keyboard not built";
    // The same run is made twice, once quiet and once with key 5 pressed at cycle 1000000 and held
    // for 300000 cycles. Only the memory dump of 1800H to 1B7FH is printed.
    const std::vector<std::string> base = {"--cycles", "3000000", "--mem", "1800H:1B7FH", DEMO_PROJECT};
    ProcessResult quiet = folder.Run(base);
    std::vector<std::string> pressed = {"--key", "1000000:5:300000"};
    pressed.insert(pressed.end(), base.begin(), base.end());
    ProcessResult typed = folder.Run(pressed);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    ASSERT_EQ(typed.status, 0) << typed.err;
    // If the two dumps are equal, the firmware took no notice of the key press.
    EXPECT_NE(quiet.out, typed.out);
}

} // namespace
