// KeyStates: one byte per key code (KeyCodes.h); bit 7 means down, or selected for a
// switch. The window thread (switch clicks, configuration) and the simulation thread
// (Scan) share it, so every byte is atomic; no ordering between bytes is needed.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "plugins/keyboard/model/KeyCodes.h"

class KeyStates {
public:
    KeyStates() { Clear(); }

    uint8_t Get(int32_t a_code) const { return m_states[size_t(a_code)].load(std::memory_order_relaxed); }
    void Set(int32_t a_code, uint8_t a_state) { m_states[size_t(a_code)].store(a_state, std::memory_order_relaxed); }
    bool IsDown(int32_t a_code) const { return (Get(a_code) & KEY_DOWN) != 0; }

    // Everything up, except the always-pressed pseudo-key.
    void Clear()
    {
        for (std::atomic<uint8_t>& state : m_states) state.store(0, std::memory_order_relaxed);
        Set(KEY_ALWAYS_PRESSED, KEY_DOWN);
    }

private:
    std::array<std::atomic<uint8_t>, KEY_STATE_COUNT> m_states;
};
