// Firmware for the tests of the run loop and the history: a set-up of the clocks, timers,
// interrupts, watchdog and audio, then a loop that halts, busies itself, switches clocks or
// plays; or a random stream of instructions over RAM and the registers (and, when asked,
// bank switches and reads through the bank window). Written out instruction by instruction
// so that each test states the firmware it runs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "chip/Chip.h"
#include "cpu/OpcodeTable.h"

namespace chip_firmware {

constexpr uint16_t CODE = 0x8000;
constexpr uint16_t HANDLER = 0x9000;

// A few instructions at a time, by mnemonic and mode.
class Code {
public:
    explicit Code(uint16_t org) : m_org(org) {}
    uint16_t Here() const { return uint16_t(m_org + m_bytes.size()); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    uint16_t Org() const { return m_org; }

    Code& Op(const char* mnemonic, AddressingMode mode, std::initializer_list<uint8_t> operand = {})
    {
        const auto op = FindOpcode(mnemonic, mode);
        EXPECT_TRUE(op.has_value()) << mnemonic;
        m_bytes.push_back(op.value_or(0xEA));
        for (uint8_t b : operand) m_bytes.push_back(b);
        return *this;
    }
    Code& Imp(const char* mnemonic) { return Op(mnemonic, AddressingMode::Implied); }
    Code& Lda(uint8_t v) { return Op("LDA", AddressingMode::Immediate, {v}); }
    Code& Set(uint8_t reg, uint8_t v) { return Lda(v).Op("STA", AddressingMode::ZeroPage, {reg}); }
    Code& Zp(const char* mnemonic, uint8_t zp) { return Op(mnemonic, AddressingMode::ZeroPage, {zp}); }
    Code& Jmp(uint16_t to) { return Op("JMP", AddressingMode::Absolute, {uint8_t(to), uint8_t(to >> 8)}); }
    Code& Raw(uint8_t b)
    {
        m_bytes.push_back(b);
        return *this;
    }

private:
    uint16_t m_org;
    std::vector<uint8_t> m_bytes;
};

// The clocks and sources a firmware sets up before its loop.
struct ChipSetup {
    uint8_t system = 0x27;   // RC / 4 (2 MHz) with the crystal as sub clock
    uint8_t divider = 0x0C;  // base timer FSub / 4, tone 0 source a fixed level
    uint8_t tmrclk = 0x06;   // timer 0 FRc / 32, timer 1 FSub / 32
    uint16_t reload0 = 0x3C1, reload1 = 0x3F0;
    uint8_t tmrctl = 0x00;
    uint8_t ier = 0x00;
    uint8_t wdt = 0x00;      // 0: the watchdog is left as reset
    uint8_t lcdFrame = 0x01;
    uint8_t pwm = 0x01;
    uint8_t paio = 0xFF, pawk = 0x00;
};

enum class Loop { Halt, Busy, ClockSwitch, Sound };

inline Code Firmware(const ChipSetup& s, Loop loop)
{
    Code c(CODE);
    c.Op("LDX", AddressingMode::Immediate, {0xFF}).Imp("TXS");
    c.Set(REG_SYSTEM, s.system).Set(REG_DIVIDER, s.divider).Set(REG_TMRCLK, s.tmrclk);
    c.Set(REG_TMR0H, uint8_t((s.reload0 & 3) << 6)).Set(REG_TMR0L, uint8_t(s.reload0 >> 2));
    c.Set(REG_TMR2, uint8_t((s.reload1 & 3) << 6)).Set(REG_TMR1, uint8_t(s.reload1 >> 2));
    c.Set(REG_LCD_COM, 0x0F).Set(REG_LCD_FRAME, s.lcdFrame).Set(REG_PWM_CTL, s.pwm);
    c.Set(REG_PAIO, s.paio).Set(REG_PAWK, s.pawk);
    c.Set(REG_TMRCTL, s.tmrctl);
    if (s.wdt != 0) c.Set(REG_WDT, s.wdt);
    c.Set(REG_ISR, 0x00).Set(REG_IER, s.ier).Imp("CLI");
    const uint16_t top = c.Here();
    c.Zp("INC", 0x80);
    // Timer counts read in the middle of their periods.
    c.Zp("LDA", REG_TMR0L).Zp("STA", 0x81).Zp("LDA", REG_TMR0H).Zp("STA", 0x82);
    c.Zp("LDA", REG_TMR1).Zp("STA", 0x83).Zp("LDA", REG_TMR2).Zp("STA", 0x84);
    switch (loop) {
    case Loop::Halt: c.Zp("STA", REG_HALT); break;
    case Loop::Busy: break;
    case Loop::ClockSwitch:
        // RC / 1, the crystal as CPU clock, RC / 8 without the crystal (the sub clock from
        // the RC oscillator, which stops in HALT: no HALT there), back to the start.
        c.Set(REG_SYSTEM, 0x07).Zp("STA", REG_HALT).Set(REG_SYSTEM, 0x86).Zp("STA", REG_HALT);
        c.Set(REG_SYSTEM, 0x34).Zp("INC", 0x87).Zp("INC", 0x87).Set(REG_SYSTEM, 0x27).Zp("STA", REG_HALT);
        break;
    case Loop::Sound:
        c.Zp("LDA", 0x80).Zp("STA", REG_DAC).Zp("STA", REG_DAC2).Zp("STA", REG_HALT);
        break;
    }
    c.Jmp(top);
    return c;
}

// The interrupt handler: notes and clears the requests.
inline Code Handler()
{
    Code c(HANDLER);
    c.Imp("PHA").Zp("LDA", REG_ISR).Zp("STA", 0x85).Set(REG_ISR, 0x00).Zp("INC", 0x86).Imp("PLA").Imp("RTI");
    return c;
}

// A random stream of instructions over RAM and the timer, interrupt, divider and audio
// registers, with HALTs and interrupt enables among them; it jumps back to its start. With
// a_banks also bank switches (banks 0-3) and reads through the bank window.
inline Code RandomStream(uint32_t seed, const ChipSetup& s, bool a_banks = false)
{
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return uint32_t(random() % n); };
    static constexpr uint8_t kRegisters[] = {REG_TMR0L, REG_TMR0H, REG_TMR1,  REG_TMR2,    REG_IER, REG_ISR,
                                             REG_DIVIDER, REG_LCD_FRAME, REG_DAC, REG_DAC2, REG_PWM_CTL, REG_PA};
    Code c = Firmware(s, Loop::Busy);
    Code out(CODE);
    // Keep the set-up, drop its loop: the stream follows the CLI.
    const std::vector<uint8_t>& setup = c.Bytes();
    for (size_t i = 0; i < setup.size(); ++i) {
        out.Raw(setup[i]);
        if (setup[i] == 0x58) break; // CLI
    }
    const uint16_t top = out.Here();
    for (int i = 0; i < 120; ++i) {
        const uint8_t zp = below(4) == 0 ? kRegisters[below(sizeof kRegisters)] : uint8_t(0x80 + below(0x80));
        const uint16_t abs = uint16_t(0x1800 + below(RAM_SIZE));
        switch (below(a_banks ? 16 : 14)) {
        case 0: out.Lda(uint8_t(random())); break;
        case 1: out.Zp("LDA", zp); break;
        case 2: out.Zp("STA", zp); break;
        case 3: out.Zp("ADC", zp); break;
        case 4: out.Zp("INC", zp); break;
        case 5: out.Zp("EOR", zp); break;
        case 6: out.Op("STA", AddressingMode::Absolute, {uint8_t(abs), uint8_t(abs >> 8)}); break;
        case 7: out.Op("LDA", AddressingMode::Absolute, {uint8_t(abs), uint8_t(abs >> 8)}); break;
        case 8: out.Imp(below(2) ? "CLI" : "SEI"); break;
        case 9: out.Imp(below(2) ? "PHA" : "PLA"); break;
        case 10: out.Zp("ASL", zp); break;
        case 11: out.Imp("INX"); break;
        case 12: out.Op("STA", AddressingMode::AbsoluteX, {0x00, 0x19}); break;
        case 14: out.Set(REG_BANK, uint8_t(below(4))); break;
        case 15: {
            const uint16_t window = uint16_t(BANK_WINDOW_BASE + below(BANK_SIZE));
            out.Op("LDA", AddressingMode::Absolute, {uint8_t(window), uint8_t(window >> 8)})
                .Zp("STA", uint8_t(0x80 + below(0x80)));
            break;
        }
        default: if (below(3) == 0) out.Zp("STA", REG_HALT); else out.Imp("NOP"); break;
        }
    }
    out.Jmp(top);
    return out;
}

inline void Load(Chip& chip, const Code& code)
{
    std::memcpy(chip.ChipMemory + code.Org(), code.Bytes().data(), code.Bytes().size());
}

inline void Prepare(Chip& chip, const Code& firmware)
{
    // Every bank of the program image different, so that a bank switch shows.
    for (uint32_t i = 0; i < PROGRAM_IMAGE_SIZE; ++i) chip.ProgramImage[i] = uint8_t(i * 7 + (i >> 14) * 31);
    chip.Per.ExternalOscillatorKind = EXOSC_XTAL;
    chip.Random.seed(7);
    Load(chip, firmware);
    Load(chip, Handler());
    chip.ChipMemory[RESET_VECTOR] = uint8_t(CODE);
    chip.ChipMemory[RESET_VECTOR + 1] = uint8_t(CODE >> 8);
    chip.ChipMemory[IRQ_VECTOR] = uint8_t(HANDLER);
    chip.ChipMemory[IRQ_VECTOR + 1] = uint8_t(HANDLER >> 8);
    chip.PowerOnReset();
}


} // namespace chip_firmware
