// ViewSnapshot: a consistent copy of what the debugger's views show — the CPU registers
// with the stack slot kinds, the 64 KB of chip memory, the cycle count and the clock
// status — handed from the run thread to the GUI thread while a run goes, so that the
// views never read the machine while the run thread writes it.
//
// (The registers, the cycle count and the clock status, the memory, and the peripheral
// state the I/O register report reads.)
//
// A handshake of one atomic word, no lock: the GUI thread asks (Request); the run thread,
// at the end of a slice, sees the request with one atomic load, copies the chip into the
// buffer and marks it ready (release); the GUI thread takes it (acquire) and copies it out.
// Only the GUI's next Request lets the run thread write the buffer again, so neither side
// ever reads what the other is writing, and the run thread never waits. Nothing is
// copied unless asked for: ten requests a second cost ten copies, whatever the run's speed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "chip/Chip.h"

struct ViewState {
    CpuState Cpu;
    PeripheralState Per; // the peripherals, for the I/O register report
    uint32_t TotalCycles = 0;
    uint32_t ClockStatus = 0;
    uint8_t ChipMemory[CHIP_MEMORY_SIZE] = {};
};

// a_state filled from the chip as it is now (the caller makes sure nobody writes it).
void CaptureViewState(const Chip& a_chip, ViewState& a_state);

class ViewSnapshot {
public:
    explicit ViewSnapshot(const Chip& a_chip);

    // GUI thread: asks for a copy at the next slice end.
    void Request();
    // GUI thread: copies a published state into a_out and returns true; false when none
    // has been published since the last request.
    bool Take(ViewState& a_out);

    // Run thread, between two steps: publishes a copy when one was asked for.
    void PublishIfRequested();
    // The run control's slice-end callback; a_pContext is the ViewSnapshot.
    static void OnSliceEnded(void* a_pContext);

private:
    enum : uint32_t { IDLE, REQUESTED, READY };

    const Chip& m_chip;
    std::atomic<uint32_t> m_state{IDLE};
    std::unique_ptr<ViewState> m_pBuffer;
};
