// KeyboardModel: the key matrix between the PC keyboard and the chip's ports.
//
// The configuration (LoadConfig) says which key connects which two pins. The firmware
// drives scan lines low (PortWritten follows the port registers); when the chip samples
// its ports, Scan reads the PC keyboard and pulls every input pin low that a pressed key
// (or a Short, or a selected switch) connects to an active scan line. GND is always a
// scan line. Only pins that some entry reaches are written, and only while they are
// inputs.
//
// Threads: LoadConfig, SelectSwitch, Acquire and Unacquire run on the window thread,
// Scan and PortWritten on the simulation thread. Key states, scan lines and the active
// flag are atomic; the key map is swapped whole under a lock that Scan holds while it
// walks it.
//
// Scan runs at every port sample, so it keeps the pin levels it worked out and walks the
// map again only after something they depend on changed: every such change moves
// m_nChanges after it is made, and Scan takes the count before it walks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "plugins/keyboard/model/KeyLog.h"
#include "plugins/keyboard/model/KeyMap.h"
#include "plugins/keyboard/model/KeyStates.h"
#include "plugins/keyboard/model/PcKeyboard.h"
#include "plugins/keyboard/model/PinCodes.h"
#include "plugins/keyboard/model/PortMatrix.h"
#include "plugins/keyboard/model/SwitchLayout.h"
#include "simio/SimIO.h"
#include "utility/ByteStream.h"

class KeyboardModel {
public:
    static constexpr int READ_ATTEMPTS = 10;

    KeyboardModel();
    KeyboardModel(const KeyboardModel&) = delete;
    KeyboardModel& operator=(const KeyboardModel&) = delete;

    void SetHost(ISimIOLog* a_pLog, ISimIOMemory* a_pMemory);
    // The PC keyboard Scan reads; null: there is none and Scan does nothing.
    void SetKeyboard(PcKeyboard* a_pKeyboard) { m_pKeyboard.store(a_pKeyboard); }

    // A new device: no entries, no switches, every key up, not active. The scan lines stay.
    void Reset();
    // Reads $[ZQKey]$ of the project file. False, with nothing changed, when the file
    // cannot be opened.
    bool LoadConfig(const char* a_zProjectPath);
    void PortWritten(int32_t a_reg);
    void Scan();
    void Acquire();
    void Unacquire();
    // A click on switch button a_index: it becomes the selected one of its group.
    void SelectSwitch(int32_t a_index);

    // The machine state's part of the keyboard: the held keys, the latched switches, the
    // scan lines and whether the PC keyboard was still to be read again. The held keys
    // stay as restored until the PC keyboard changes. The key
    // map is the project's and stays. RestoreState takes all or nothing.
    static constexpr uint32_t STATE_FORM = 1;
    void SaveState(ByteWriter& a_out) const;
    bool RestoreState(ByteReader& a_in);

    bool IsActive() const { return m_bActive.load(); }
    bool IsScanLine(uint8_t a_pin) const { return a_pin < PIN_COUNT && m_scanLines[a_pin].load(std::memory_order_relaxed); }
    const KeyStates& States() const { return m_states; }
    const SwitchLayout& Layout() const { return m_layout; }
    KeyMap Map() const;
    KeyLog& Log() { return m_log; }

private:
    // The PC keyboard's states into entries 0..255; a failure is logged. Skipped when the
    // keyboard's state count is where the last good read left it.
    void ReadKeyboard(PcKeyboard& a_keyboard);
    // Every key up (the always-pressed pseudo-key down, for good), as for a new device or
    // configuration.
    void ClearStates();
    // The PC keyboard's states into entries 0..255.
    void TakeKeyboardStates(const uint8_t (&a_states)[PC_KEY_COUNT]);
    uint8_t* Memory(const char* a_zShortMessage);
    void CountChange() { m_nChanges.fetch_add(1, std::memory_order_release); }

    KeyLog m_log;
    std::atomic<ISimIOMemory*> m_pMemory{nullptr};
    std::atomic<PcKeyboard*> m_pKeyboard{nullptr};
    std::atomic<bool> m_bActive{false};
    KeyStates m_states;
    std::atomic<uint64_t> m_nReadStateCount{0}; // the keyboard's count at the last good read
    std::atomic<uint32_t> m_nChanges{1};        // key states, scan lines or map changed
    uint32_t m_nLevelsAt = 0;                   // m_nChanges when m_levels was worked out
    PinLevels m_levels;                         // simulation thread only
    std::array<std::atomic<bool>, PIN_COUNT> m_scanLines{};
    mutable std::mutex m_mapMutex;
    KeyMap m_map;
    SwitchLayout m_layout; // window thread only
};
