// CycleProfile: where a debug run or a single step spends its cycles, per CPU address.
//
// Three flat tables over the 64 K CPU address space, indexed by PC, so that counting a step
// costs a few adds and no look-up: the instructions executed at an address, the cycles
// they took, and the entries into the code at an address (a JSR to it, or an interrupt or
// BRK through the vector to it). The CPU address is what the listing and the map speak of;
// code in the bank window counts at its window address whichever bank is in.
//
// What a step's cycles are counted as, so that the sum over the tables plus the halted
// cycles is exactly the cycles the counted steps advanced the chip by:
//   - an instruction: its cycles at its own address (a watchdog reset after it included);
//   - an interrupt entry (7 cycles): at the handler's first address, with one entry;
//   - a step of the halted CPU (5 cycles, or many such steps spent in one advance): in
//     HaltedCycles, shown as the row "(halted)".
// The counts are 64-bit: they do not wrap where TotalCycles does.
//
// The run control counts into a profile only when one is installed (RunControl::SetProfile);
// the run thread writes it, so others read it only while no run is going on.
#pragma once

#include <cstdint>
#include <memory>

class CycleProfile {
public:
    static constexpr uint32_t ADDRESS_COUNT = 0x10000;

    CycleProfile();

    void CountInstruction(uint16_t a_pc, uint32_t a_cycles)
    {
        ++m_pInstructions[a_pc];
        m_pCycles[a_pc] += a_cycles;
    }
    void CountCall(uint16_t a_target) { ++m_pCalls[a_target]; }
    void CountInterruptEntry(uint16_t a_handler, uint32_t a_cycles)
    {
        ++m_pCalls[a_handler];
        m_pCycles[a_handler] += a_cycles;
    }
    void CountHalted(uint32_t a_cycles) { m_halted += a_cycles; }

    // Every count back to 0.
    void Reset();

    uint64_t Instructions(uint16_t a_address) const { return m_pInstructions[a_address]; }
    uint64_t Cycles(uint16_t a_address) const { return m_pCycles[a_address]; }
    uint64_t Calls(uint16_t a_address) const { return m_pCalls[a_address]; }
    uint64_t HaltedCycles() const { return m_halted; }
    // Every counted cycle, the halted ones included.
    uint64_t TotalCycles() const;

    // Copies every count from a_other (a copy for a view, made while no run goes on).
    void CopyFrom(const CycleProfile& a_other);

private:
    std::unique_ptr<uint64_t[]> m_pInstructions;
    std::unique_ptr<uint64_t[]> m_pCycles;
    std::unique_ptr<uint64_t[]> m_pCalls;
    uint64_t m_halted = 0;
};
