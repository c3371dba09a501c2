#include "cpu/ViewSnapshot.h"

#include <cstring>

void CaptureViewState(const Chip& a_chip, ViewState& a_state)
{
    a_state.Cpu = a_chip.Cpu;
    a_state.Per = a_chip.Per;
    a_state.TotalCycles = a_chip.Per.TotalCycles;
    a_state.ClockStatus = a_chip.Per.ClockStatus;
    std::memcpy(a_state.ChipMemory, a_chip.ChipMemory, sizeof a_state.ChipMemory);
}

ViewSnapshot::ViewSnapshot(const Chip& a_chip) : m_chip(a_chip), m_pBuffer(std::make_unique<ViewState>()) {}

void ViewSnapshot::Request()
{
    // A published copy that was never taken is simply asked for again.
    m_state.store(REQUESTED, std::memory_order_release);
}

bool ViewSnapshot::Take(ViewState& a_out)
{
    if (m_state.load(std::memory_order_acquire) != READY) return false;
    // READY: the run thread does not touch the buffer until the next Request.
    a_out = *m_pBuffer;
    m_state.store(IDLE, std::memory_order_relaxed);
    return true;
}

void ViewSnapshot::PublishIfRequested()
{
    if (m_state.load(std::memory_order_acquire) != REQUESTED) return;
    CaptureViewState(m_chip, *m_pBuffer);
    m_state.store(READY, std::memory_order_release);
}

void ViewSnapshot::OnSliceEnded(void* a_pContext)
{
    static_cast<ViewSnapshot*>(a_pContext)->PublishIfRequested();
}
