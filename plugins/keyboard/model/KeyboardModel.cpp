/*
 * Joins the PC keyboard to the chip's port pins. The window thread installs a map and switch
 * states with LoadConfig and SelectSwitch. The simulation thread follows the port registers with
 * PortWritten and writes input pin levels with Scan. Every change to key states, scan lines or map
 * calls CountChange. Scan compares that counter with m_nLevelsAt and recomputes m_levels only when
 * it has moved. A separate counter, m_nReadStateCount, lets Scan skip rereading a PC keyboard
 * whose state count has not moved since the last good read.
 */
#include "plugins/keyboard/model/KeyboardModel.h"

#include "plugins/keyboard/model/KeyMessages.h"
#include "plugins/keyboard/model/KeySection.h"
#include "plugins/keyboard/model/PortMatrix.h"

KeyboardModel::KeyboardModel()
{
    for (std::atomic<bool>& line : m_scanLines) line.store(false);
    // GND is a scan line from the start. PortWritten only ever touches pins 1 to 32, so it stays
    // one.
    m_scanLines[PIN_GND].store(true);
}

void KeyboardModel::SetHost(ISimIOLog* a_pLog, ISimIOMemory* a_pMemory)
{
    m_log.SetHostLog(a_pLog);
    m_pMemory.store(a_pMemory);
}

// Returns a copy taken under the lock, so the caller never sees a map that is halfway through a
// swap.
KeyMap KeyboardModel::Map() const
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_map;
}

void KeyboardModel::Reset()
{
    // Scan does nothing while inactive.
    m_bActive.store(false);
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_map.clear();
    }
    ClearStates();
    // The scan lines are left as they are, because they follow the firmware's registers, not the
    // device.
    m_layout.Reset();
}

bool KeyboardModel::LoadConfig(const char* a_zProjectPath)
{
    KeyConfig config;
    // A file that cannot be opened returns here, before the map, states or layout are touched.
    if (!ReadKeySection(a_zProjectPath, m_log, config)) return false;
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        // The swap happens under the lock, so Scan walks either the old map or the new one whole.
        // The old entries leave with config.
        m_map.swap(config.map);
    }
    // Switch bytes are set after the clear. Otherwise Clear would wipe them again.
    ClearStates();
    for (size_t i = 0; i < config.selected.size(); ++i)
        m_states.Set(KEY_FIRST_SWITCH + int32_t(i), config.selected[i] ? KEY_DOWN : 0);
    // Switch states changed after ClearStates counted, so the count moves once more to make Scan
    // see them.
    CountChange();
    m_layout = std::move(config.layout);
    return true;
}

void KeyboardModel::SelectSwitch(int32_t a_index)
{
    if (a_index < 0 || a_index >= m_layout.SwitchCount()) return;
    int32_t first = 0;
    int32_t end = 0;
    m_layout.GroupRange(a_index, first, end);
    // Every switch in the group is turned off, then the clicked one is turned on. For example,
    // with group range [2, 5) and index 3, switches 2, 3 and 4 are cleared and then 3 is set down.
    for (int32_t i = first; i < end; ++i) m_states.Set(KEY_FIRST_SWITCH + i, 0);
    m_states.Set(KEY_FIRST_SWITCH + a_index, KEY_DOWN);
    CountChange();
}

void KeyboardModel::ClearStates()
{
    m_states.Clear();
    // The PC keys were cleared too: the next Scan reads them whatever the keyboard's count.
    m_nReadStateCount.store(0, std::memory_order_relaxed);
    CountChange();
}

void KeyboardModel::TakeKeyboardStates(const uint8_t (&a_states)[PC_KEY_COUNT])
{
    // PC_KEY_COUNT has to be 256 for the array to match PcKeyboard::Read. Codes from 256 up, where
    // switches start at 257, keep their bytes.
    for (int32_t code = 0; code < PC_KEY_COUNT; ++code) m_states.Set(code, a_states[code]);
    CountChange();
}

uint8_t* KeyboardModel::Memory(const char* a_zShortMessage)
{
    ISimIOMemory* memory = m_pMemory.load();
    uint8_t* data = nullptr;
    int32_t size = 0;
    // Logs the caller's message and gives null when there is no host memory, the host call fails,
    // the host gives no data, or the memory is too small for the port registers.
    if (memory == nullptr || !SIMIO_TRUE(memory->vtbl->GetMemory(memory, &data, &size)) || data == nullptr ||
        size < PORT_MEMORY_NEEDED) {
        m_log.Print(SIMIO_LOG_ERROR, "%s", a_zShortMessage);
        return nullptr;
    }
    return data;
}

void KeyboardModel::PortWritten(int32_t a_reg)
{
    uint8_t* mem = Memory(MSG_PORT_NO_MEMORY);
    if (mem == nullptr) return;
    PortScanLines lines{};
    // Writes to other registers cannot change any scan line.
    if (!ScanLinesOfRegister(mem, a_reg, lines)) return;
    bool changed = false;
    // For example, with port A direction 0x00 and data 0xFE, bits is 0x01, so only pin 1 (PA0)
    // becomes active.
    for (int k = 0; k < 8; ++k) {
        std::atomic<bool>& line = m_scanLines[size_t(lines.firstPin + k)];
        const bool active = ((lines.bits >> k) & 1) != 0;
        if (line.load(std::memory_order_relaxed) == active) continue;
        line.store(active, std::memory_order_relaxed);
        changed = true;
    }
    // The count moves only on a real change, so repeated writes of the same value do not force
    // Scan to walk the map again.
    if (changed) CountChange();
}

void KeyboardModel::ReadKeyboard(PcKeyboard& a_keyboard)
{
    // The count is taken before the states: a key that changes between the two is read
    // now and read again at the next Scan.
    const uint64_t count = a_keyboard.StateCount();
    // A count of 0 means the keyboard keeps no count, so it is read every time. A nonzero count
    // equal to the last good read means nothing new.
    if (count != 0 && count == m_nReadStateCount.load(std::memory_order_relaxed)) return;
    // Cleared before reading, so a failed read leaves the next Scan to try again.
    m_nReadStateCount.store(0, std::memory_order_relaxed);
    uint8_t states[PC_KEY_COUNT] = {};
    KeyboardRead result = KeyboardRead::Failed;
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
        result = a_keyboard.Read(states);
        // Only Lost and NotAcquired are retried after a new Acquire. If all 10 attempts end that
        // way, the last result is logged.
        if (result != KeyboardRead::Lost && result != KeyboardRead::NotAcquired) break;
        a_keyboard.Acquire();
    }
    switch (result) {
    case KeyboardRead::Ok:
        TakeKeyboardStates(states);
        // The count is stored only after a good read, and it is the value taken before that read.
        m_nReadStateCount.store(count, std::memory_order_relaxed);
        return;
    case KeyboardRead::Lost:
        m_log.Print(SIMIO_LOG_ERROR, "%s", MSG_INPUT_LOST);
        return;
    case KeyboardRead::NotAcquired:
        m_log.Print(SIMIO_LOG_ERROR, "%s", MSG_NOT_ACQUIRED);
        return;
    case KeyboardRead::Pending:
        m_log.Print(SIMIO_LOG_ERROR, "%s", MSG_DATA_PENDING);
        return;
    case KeyboardRead::AcquiredElsewhere:
        m_log.Print(SIMIO_LOG_ERROR, "%s", MSG_ACQUIRED_ELSEWHERE);
        return;
    case KeyboardRead::Failed:
        m_log.Print(SIMIO_LOG_ERROR, "%s", MSG_CANT_GET_KEYBOARD);
        return;
    }
}

void KeyboardModel::Scan()
{
    PcKeyboard* keyboard = m_pKeyboard.load();
    // Nothing is read or written until Acquire sets the flag and a keyboard is set.
    if (!m_bActive.load() || keyboard == nullptr) return;
    ReadKeyboard(*keyboard);

    uint8_t* mem = Memory(MSG_SCAN_NO_MEMORY);
    if (mem == nullptr) return;

    // Acquire pairs with the release in CountChange, so a change made before the counter moved is
    // seen by the walk.
    const uint32_t changes = m_nChanges.load(std::memory_order_acquire);
    if (changes != m_nLevelsAt) {
        PinLevels levels;
        std::lock_guard<std::mutex> lock(m_mapMutex);
        for (const KeyMapEntry& entry : m_map) {
            // Names that are no pins (possible for switches) connect nothing.
            if (!IsScanLine(entry.scan) || !IsPortPin(entry.output)) continue;
            size_t port = size_t(PortOfPin(entry.output));
            // For example, output PC2 is pin 19: port (19 - 1) / 8 = 2, and bit 1 << 2 = 0x04. A
            // pressed key makes level[2] 0xFB.
            uint8_t bit = uint8_t(1u << BitOfPin(entry.output));
            levels.mask[port] |= bit;
            if (m_states.IsDown(entry.key)) levels.level[port] &= uint8_t(~bit);
        }
        m_levels = levels;
        // m_nChanges starts at 1 and m_nLevelsAt at 0, so the first Scan always walks the map.
        m_nLevelsAt = changes;
    }
    // Written at every sample: the firmware may have changed the data registers since.
    WritePinLevels(mem, m_levels);
}

void KeyboardModel::Acquire()
{
    m_bActive.store(true);
    PcKeyboard* keyboard = m_pKeyboard.load();
    if (keyboard == nullptr) return;
    keyboard->Acquire();
    uint8_t states[PC_KEY_COUNT] = {};
    // One read right away takes the keys already held, without waiting for a Scan.
    // m_nReadStateCount is not set here, so the next Scan reads again.
    if (keyboard->Read(states) == KeyboardRead::Ok) TakeKeyboardStates(states);
}

void KeyboardModel::Unacquire()
{
    m_bActive.store(false);
    PcKeyboard* keyboard = m_pKeyboard.load();
    if (keyboard != nullptr) keyboard->Unacquire();
}

// Writes KEY_STATE_COUNT state bytes, then PIN_COUNT scan-line flags, then one pending flag.
// RestoreState reads back exactly this layout.
void KeyboardModel::SaveState(ByteWriter& a_out) const
{
    for (int32_t code = 0; code < KEY_STATE_COUNT; ++code) a_out.Put<uint8_t>(m_states.Get(code));
    for (const std::atomic<bool>& line : m_scanLines) a_out.Put<bool>(line.load(std::memory_order_relaxed));
    // Whether the next Scan reads the PC keyboard again (it changed since the last read).
    PcKeyboard* keyboard = m_pKeyboard.load();
    const uint64_t read = m_nReadStateCount.load(std::memory_order_relaxed);
    a_out.Put<bool>(keyboard == nullptr || read == 0 || keyboard->StateCount() != read);
}

bool KeyboardModel::RestoreState(ByteReader& a_in)
{
    uint8_t states[KEY_STATE_COUNT];
    bool lines[PIN_COUNT];
    for (uint8_t& state : states) state = a_in.Get<uint8_t>();
    for (bool& line : lines) line = a_in.Get<bool>();
    const bool readPending = a_in.Get<bool>();
    // Everything is read into locals first. A short or overlong stream returns false before any
    // member changes.
    if (!a_in.Done()) return false;
    for (int32_t code = 0; code < KEY_STATE_COUNT; ++code) m_states.Set(code, states[code]);
    for (size_t pin = 0; pin < PIN_COUNT; ++pin) m_scanLines[pin].store(lines[pin], std::memory_order_relaxed);
    // The held keys stay as saved until the PC keyboard changes, unless a change was
    // still to be read when the state was saved.
    PcKeyboard* keyboard = m_pKeyboard.load();
    // If no read was pending, the current count is stored, so Scan keeps the restored keys until
    // the keyboard changes. Otherwise 0 forces the next Scan to read.
    m_nReadStateCount.store(keyboard != nullptr && !readPending ? keyboard->StateCount() : 0,
                            std::memory_order_relaxed);
    CountChange();
    return true;
}
