/*
 * Implements PluginStates over the binding it is given. The constructor fixes the list of slots
 * that hold a device object, and every index the other methods take is a position in that list,
 * mapped to the slot's words and its library. Save runs the library's save export into a buffer
 * the object keeps. Restore hands the recorded bytes and version back to the restore export.
 */
#include "host/PluginStates.h"

namespace {

// The two words shown to the user for a slot; the table below is indexed by PluginSlot.
struct SlotWords {
    const char* name;
    const char* aspect; // what may differ when the state is not restored
};

// Indexed by PluginSlot.
constexpr SlotWords SLOT_WORDS[PLUGIN_SLOT_COUNT] = {
    {"LCD", "picture"},
    {"keyboard", "keys"},
    {"QV5820", "picture"},
    {"sound", "sound"},
};

const SlotWords& WordsOf(PluginSlot a_slot)
{
    return SLOT_WORDS[static_cast<size_t>(a_slot)];
}

} // namespace

PluginStates::PluginStates(const PluginBinding& a_plugins) : m_plugins(a_plugins)
{
    for (const PluginSlotInfo& info : PLUGIN_SLOTS) {
        // HasDevice is false for a null device, so a failed sound slot leaves no entry and the
        // indices shift.
        if (m_plugins.HasDevice(info.slot)) m_slots.push_back(info.slot);
    }
}

std::string PluginStates::DeviceName(size_t a_index) const
{
    return WordsOf(m_slots[a_index]).name;
}

std::string PluginStates::DeviceAspect(size_t a_index) const
{
    return WordsOf(m_slots[a_index]).aspect;
}

bool PluginStates::Save(size_t a_index, DeviceState& a_state)
{
    const SimIOSaveStateFn save = Library(a_index).SaveState();
    if (save == nullptr) return false;
    // First into the buffer as it is; once more when the state needs more room.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint32_t size = 0;
        uint32_t version = 0;
        if (SIMIO_TRUE(save(m_buffer.data(), uint32_t(m_buffer.size()), &size, &version)) &&
            size <= m_buffer.size()) {
            a_state.version = version;
            a_state.bytes.assign(m_buffer.begin(), m_buffer.begin() + size);
            return true;
        }
        // A false answer that asked for no more room than the buffer has cannot be helped by a
        // retry.
        if (size <= m_buffer.size()) return false; // refused for another reason
        m_buffer.resize(size);
    }
    return false;
}

bool PluginStates::CanRestore(size_t a_index) const
{
    return Library(a_index).RestoreState() != nullptr;
}

bool PluginStates::Restore(size_t a_index, const DeviceState& a_state)
{
    const SimIORestoreStateFn restore = Library(a_index).RestoreState();
    // A missing export gives false without calling the library.
    return restore != nullptr &&
           SIMIO_TRUE(restore(a_state.bytes.data(), uint32_t(a_state.bytes.size()), a_state.version));
}
