// The demo firmware in a chip of its own, with no devices but the null ones, for the
// machine state tests: images loaded as the project names them, the project's CPU
// options, a power-on reset, and steps as the debugger's single step takes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chip/Chip.h"
#include "cpu/MachineStep.h"

class DemoMachine {
public:
    DemoMachine() : m_chip(std::make_unique<Chip>())
    {
        const std::string folder = STATE_TEST_DEMO_DIR;
        EXPECT_TRUE(m_chip->LoadBinFile((folder + "/demo.bin").c_str(), 0x38000));
        EXPECT_TRUE(m_chip->LoadBinFile((folder + "/demo-bank1.bin").c_str(), 0x4000));
        m_chip->Per.ExternalOscillatorKind = EXOSC_XTAL;
        m_chip->Per.LcdUpdateFreq = 30;
        m_chip->PowerOnReset();
    }

    Chip& GetChip() { return *m_chip; }
    // a_count debug steps; a simulation error fails the test.
    void Steps(uint32_t a_count)
    {
        ClockStatusNotice notice;
        try {
            for (uint32_t i = 0; i < a_count; ++i) MachineStep<StepMode::Debug>(*m_chip, notice);
        } catch (...) {
            ADD_FAILURE() << "the demo stopped on a simulation error at PC " << m_chip->Cpu.PC;
        }
    }

private:
    std::unique_ptr<Chip> m_chip;
};
