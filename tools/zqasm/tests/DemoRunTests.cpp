// The demo firmware run on the simulated chip with stand-ins for the key matrix and the
// display controller: no memory access error, no watchdog reset, and what it shows and
// plays follows the keys.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDisplayController.h"
#include "FakeKeyMatrix.h"
#include "LoadedDemo.h"
#include "chip/MemoryAccessMessage.h"
#include "cpu/MachineStep.h"

namespace {

// The Def and Switch lines of the project's $[ZQKey]$ section. A Switch position is a
// key named by its caption; a pin name that is no port pin (NC) connects nothing.
std::vector<FakeKeyMatrix::Wire> ProjectKeyWiring(const std::string& a_project)
{
    std::vector<FakeKeyMatrix::Wire> wires;
    std::ifstream in(a_project);
    std::string line;
    bool inSection = false;
    // A pin is GND or a port pin PA0 to PD7; any other name, such as NC, makes the whole Def or
    // Switch line drop out of the wiring.
    auto isPin = [](const std::string& p) {
        return p == "GND" || (p.size() == 3 && p[0] == 'P' && p[1] >= 'A' && p[1] <= 'D' && p[2] >= '0' &&
                              p[2] <= '7');
    };
    while (std::getline(in, line)) {
        // Everything from the first ';' on is cut before parsing, so a comment never adds words or
        // hides a section header.
        line = line.substr(0, line.find(';'));
        // Any line starting with "$[" is a section header: only one that begins with "$[ZQKey]$"
        // turns reading on, and every other header turns it off again.
        if (line.rfind("$[", 0) == 0) {
            inSection = line.find("$[ZQKey]$") == 0;
            continue;
        }
        std::istringstream words(line);
        std::string command, scan, output, key;
        // Lines outside the section, or with fewer than four words, are skipped; words after the
        // fourth are ignored.
        if (!inSection || !(words >> command >> scan >> output >> key)) continue;
        if ((command == "Def" || command == "Switch") && isPin(scan) && isPin(output)) {
            wires.push_back({FakeKeyMatrix::Pin(scan), FakeKeyMatrix::Pin(output), key});
        }
    }
    return wires;
}

// Reverses the bit order, bit i going to bit 7 - i: 0x01 gives 0x80, 0xC0 gives 0x03. LcdLine
// compares plane bytes with glyph rows mirrored this way.
uint8_t Mirror(uint8_t a_byte)
{
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i) out = uint8_t(out | (((a_byte >> i) & 1) << (7 - i)));
    return out;
}

class DemoRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_demo.Load());
        Chip& chip = m_demo.GetChip();
        // The ROM image is read whole, as raw bytes, before the controller is built from it.
        std::ifstream rom(m_demo.Build().At("demo.bin"), std::ios::binary);
        std::vector<uint8_t> romBytes((std::istreambuf_iterator<char>(rom)), std::istreambuf_iterator<char>());
        // demo.prj: "bin demo.bin 0 0" puts the ROM image into the controller's data bank 0.
        m_display = std::make_unique<FakeDisplayController>(romBytes);
        m_keys = std::make_unique<FakeKeyMatrix>(chip, ProjectKeyWiring(m_demo.Build().At("demo.prj")));
        // Both device interfaces are in place before PowerOnReset below, so the reset starts with
        // the keys and the display attached.
        chip.Devices.Key = m_keys->Interface();
        chip.Devices.Display = m_display->Interface();
        m_keys->Press("Sound"); // the first position of the switch is the one shown selected
        chip.PowerOnReset();
    }

    // Runs a_seconds of simulated time, at least one step; any fault ends the test.
    void Run(double a_seconds)
    {
        Chip& chip = m_demo.GetChip();
        ClockStatusNotice notice;
        double elapsed = 0;
        // A do-while, so Run(0.0) still executes exactly one step; Tap relies on that to creep up
        // to the next HALT.
        do {
            // Cycles and the halt flag are taken before the step: a step counts as halted by the
            // state it started in, and a wake is a change from halted to running.
            const uint32_t before = chip.Per.TotalCycles;
            const bool halted = chip.Per.Halted;
            if (halted) ++m_haltedSteps;
            ++m_steps;
            try {
                MachineStep<StepMode::Debug>(chip, notice);
            } catch (const CpuMemoryAccException& e) {
                // FAIL() only returns from Run; the loop conditions here and in Tap check
                // HasFatalFailure so no further steps follow.
                FAIL() << "memory access error at PC " << std::hex << chip.Cpu.PreviousPC << ": "
                       << MemoryAccessMessage(e);
            } catch (const BaseCpuException& e) {
                FAIL() << "simulation error " << e.code << " at PC " << std::hex << chip.Cpu.PC;
            }
            ASSERT_TRUE(chip.Per.FCpu > 0);
            // Elapsed time is cycles over clock rate: at 2 MHz a 4-cycle step adds 2 microseconds.
            elapsed += double(chip.Per.TotalCycles - before) / double(chip.Per.FCpu);
            // While the CPU stays halted, neither the DAC byte nor the wake counter is sampled.
            if (chip.Per.Halted) continue;
            if (halted && (chip.Per.IrqLatch & 0x10) != 0) ++m_portWakes; // an edge on port A woke it
            // m_lastDac holds only the latest value of byte 1FH, while m_dacOn stays true once any
            // nonzero value has been seen, until a test clears it.
            m_lastDac = chip.ChipMemory[0x1F];
            if (m_lastDac != 0) m_dacOn = true;
        } while (elapsed < a_seconds && !HasFatalFailure());
    }

    // Presses a key while the CPU sleeps, as it does most of the time, and lets it go.
    void Tap(const std::string& a_key)
    {
        while (!m_demo.GetChip().Per.Halted && !HasFatalFailure()) Run(0.0);
        m_keys->Press(a_key);
        Run(0.05);
        m_keys->Release(a_key);
        Run(0.05);
    }

    // One byte of chip memory at the map symbol's address.
    uint8_t Var(const std::string& a_name) { return m_demo.GetChip().ChipMemory[m_demo.Symbol(a_name)]; }

    // The text an LCD line (0 or 1) shows, read back by matching the font's glyphs.
    std::string LcdLine(int a_line)
    {
        const Chip& chip = m_demo.GetChip();
        const uint16_t font = m_demo.Symbol("Font");
        const uint16_t plane = m_demo.Symbol("LcdPlane0");
        std::string text;
        for (int cell = 0; cell < 8; ++cell) {
            char shown = '?';
            for (int c = 0x20; c <= 0x5A && shown == '?'; ++c) {
                bool same = true;
                for (int r = 0; r < 8 && same; ++r) {
                    const uint8_t glyph = chip.ChipMemory[font + (c - 0x20) * 8 + r];
                    same = chip.ChipMemory[plane + (a_line * 8 + r) * 8 + cell] == Mirror(glyph);
                }
                if (same) shown = char(c);
            }
            text += shown;
        }
        return text;
    }

    // The text on the display controller's page 0, read back the same way from columns.
    std::string QvTopLine()
    {
        const Chip& chip = m_demo.GetChip();
        const uint16_t font = m_demo.Symbol("Font");
        std::string text;
        for (uint32_t cell = 0; cell < 8; ++cell) {
            char shown = '?';
            for (int c = 0x20; c <= 0x5A && shown == '?'; ++c) {
                bool same = true;
                // Each display column byte holds one dot per glyph row, bit r taken from bit 7 -
                // column of row r: a glyph row 0 of 80H sets bit 0 of column 0.
                for (uint32_t column = 0; column < 8 && same; ++column) {
                    uint8_t expected = 0;
                    for (int r = 0; r < 8; ++r) {
                        const uint8_t glyph = chip.ChipMemory[font + (c - 0x20) * 8 + r];
                        expected = uint8_t(expected | (((glyph >> (7 - column)) & 1) << r));
                    }
                    same = m_display->Cell(0, cell * 8 + column) == expected;
                }
                if (same) shown = char(c);
            }
            text += shown;
        }
        return text;
    }

    LoadedDemo m_demo;
    std::unique_ptr<FakeDisplayController> m_display;
    std::unique_ptr<FakeKeyMatrix> m_keys;
    // Step and halted-step counts add up over every Run call of a test, not just the last.
    uint64_t m_steps = 0;
    uint64_t m_haltedSteps = 0;
    uint64_t m_portWakes = 0;
    uint8_t m_lastDac = 0;
    bool m_dacOn = false;
};

TEST_F(DemoRunTest, RunsIdleWithoutFaultsAndSleepsBetweenTicks)
{
    Run(1.3);
    Chip& chip = m_demo.GetChip();
    EXPECT_EQ(chip.Per.FCpu, 2000000u);
    EXPECT_TRUE(chip.Per.StickyWatchdog) << "the watchdog reset the chip";
    EXPECT_EQ(chip.ChipMemory[0x1C] & 0x10, 0) << "the watchdog expired";
    // More than half of all steps must have started halted.
    EXPECT_GT(m_haltedSteps * 2, m_steps) << "the CPU should sleep most of the time";
    EXPECT_EQ(LcdLine(0), " TEVRIN ");
    EXPECT_EQ(LcdLine(1), "00:01 1>");
    EXPECT_TRUE(m_display->DisplayOn());
    EXPECT_EQ(QvTopLine(), "NOTE C6 ") << "the start-up BRK plays note 8";
    EXPECT_TRUE(m_dacOn) << "the start-up note sounds";
    EXPECT_EQ(m_lastDac, 0) << "and stops";
}

TEST_F(DemoRunTest, GrayBarLiesOnTheSecondPlaneOnly)
{
    Run(0.5);
    const Chip& chip = m_demo.GetChip();
    const uint16_t plane0 = m_demo.Symbol("LcdPlane0");
    const uint16_t plane1 = m_demo.Symbol("LcdPlane1");
    const int barx = Var("barx");
    // Plane 1 must equal plane 0 with two dots set at barx and barx + 1, dot x being bit x % 8 of
    // byte x / 8: barx 15 sets bit 7 of byte 1 and bit 0 of byte 2. A dot at x 64 falls in byte 8,
    // which no row has, so it adds nothing.
    for (int row = 0; row < 16; ++row) {
        for (int byte = 0; byte < 8; ++byte) {
            uint8_t bar = 0;
            for (int x : {barx, barx + 1}) {
                if (x / 8 == byte) bar = uint8_t(bar | (1 << (x % 8)));
            }
            const uint8_t text = chip.ChipMemory[plane0 + row * 8 + byte];
            EXPECT_EQ(chip.ChipMemory[plane1 + row * 8 + byte], text | bar) << "row " << row << " byte " << byte;
        }
    }
}

TEST_F(DemoRunTest, WaveFillsEveryColumnDownToTheBottomRow)
{
    Run(0.5);
    for (uint32_t x = 0; x < 64; ++x) {
        uint32_t dots = 0; // rows 8-31, bit r - 8
        // Pages 1 to 3 make one 24-bit column, page 1 in bits 0-7 for rows 8-15 and page 3 in bits
        // 16-23 for rows 24-31.
        for (uint32_t page = 1; page < 4; ++page) dots |= uint32_t(m_display->Cell(page, x)) << ((page - 1) * 8);
        ASSERT_NE(dots, 0u) << "column " << x;
        const uint32_t top = uint32_t(__builtin_ctz(dots));
        // The lowest set bit is the top dot, and the mask keeps every bit from it to bit 23: top 5
        // gives FFFFE0H, so any gap below the top fails.
        EXPECT_EQ(dots, (0xFFFFFFu >> top) << top) << "column " << x << " is one run down to row 31";
        EXPECT_GE(top, 1u) << "the wave's highest top is row 9";
    }
}

TEST_F(DemoRunTest, DigitKeysTypeANumberAndPlayTheirNotes)
{
    Run(0.4);
    EXPECT_EQ(m_portWakes, 0u);
    Tap("5");
    EXPECT_EQ(m_portWakes, 1u) << "the key going down woke the CPU from HALT";
    EXPECT_EQ(LcdLine(0), "       5");
    EXPECT_EQ(QvTopLine(), "NOTE G5 ");
    EXPECT_EQ(m_demo.GetChip().Per.Timer1.Reload, 1024u - 159u) << "bank 1 tuned timer 1 to G5";
    EXPECT_EQ(Var("wavestep"), 6);
    Tap("1");
    Tap("2");
    EXPECT_EQ(LcdLine(0), "     512");
    Tap("backspace");
    EXPECT_EQ(LcdLine(0), "      51");
    Tap("esc");
    EXPECT_EQ(LcdLine(0), " TEVRIN ");
    EXPECT_EQ(m_demo.GetChip().ChipMemory[0x23] & 0x0F, 0x0D) << "the reset's bank is back in the window";
}

TEST_F(DemoRunTest, EnterPlaysTheNumberAsAMelody)
{
    Run(0.4);
    Tap("3");
    Tap("1");
    Run(0.3);
    Tap("enter");
    // Taken 100 ms after the Enter press, while the first digit sounds; the next check comes 300
    // ms later.
    EXPECT_EQ(m_demo.GetChip().Per.Timer1.Reload, 1024u - 190u) << "first the 3: E5";
    Run(0.3);
    EXPECT_EQ(m_demo.GetChip().Per.Timer1.Reload, 1024u - 239u) << "then the 1: C5";
    EXPECT_EQ(LcdLine(0), "      31");
}

TEST_F(DemoRunTest, MuteSwitchSilencesTheNotes)
{
    Run(0.4);
    // The switch is moved from Sound to Mute, and m_dacOn is cleared so only DAC output after the
    // move counts.
    m_keys->Release("Sound");
    m_keys->Press("Mute");
    m_dacOn = false;
    const uint32_t reload = m_demo.GetChip().Per.Timer1.Reload;
    Tap("7");
    EXPECT_FALSE(m_dacOn);
    EXPECT_EQ(m_demo.GetChip().Per.Timer1.Reload, reload);
    EXPECT_EQ(QvTopLine(), "NOTE B5 ") << "the note is still shown";
}

TEST_F(DemoRunTest, ArrowsAndSpaceSteerTheBar)
{
    Run(1.5); // the bar, one dot a frame to the right, is well away from both ends
    EXPECT_EQ(LcdLine(1).substr(5), " 1>");
    Tap("left");
    EXPECT_EQ(LcdLine(1).substr(5), " 1<");
    Tap("up");
    Tap("up");
    EXPECT_EQ(Var("barspeed"), 3);
    EXPECT_EQ(LcdLine(1).substr(5), " 3<");
    Tap("Space");
    // barx is read after the Space tap and must be the same 300 ms later.
    const uint8_t x = Var("barx");
    Run(0.3);
    EXPECT_EQ(Var("barx"), x) << "paused";
    EXPECT_EQ(LcdLine(1).substr(5), " 3=");
}

} // namespace
