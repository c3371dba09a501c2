// The four device slots the host binds, in load order, with the file each is loaded from
// and the messages the user sees when it cannot be bound.
//
// The load order (LCD, keyboard, display controller, sound) is also the shut-down order.
// Devices are created in another order (LCD, keyboard, sound, display controller) and
// read the project file in that same order: see DeviceSlot in project/ProjectLoader.h.
#pragma once

#include <array>
#include <cstddef>

enum class PluginSlot { Lcd, Keyboard, Display, Sound };

inline constexpr std::size_t PLUGIN_SLOT_COUNT = 4;

struct PluginSlotInfo {
    PluginSlot slot;
    const char* fileName;      // in the program's folder
    const char* loadMessage;   // the library is missing or incomplete (caption "Dll Load Error!")
    const char* createMessage; // set-up or creation failed (caption "Error")
};

inline constexpr const char* DLL_LOAD_ERROR_CAPTION = "Dll Load Error!";

// Indexed by PluginSlot, which is the load order.
inline constexpr std::array<PluginSlotInfo, PLUGIN_SLOT_COUNT> PLUGIN_SLOTS = {{
    {PluginSlot::Lcd, "Lumsel.dll", "Can't load Lumsel.dll.",
     "Can't create “LCD” simulation. The VGA card is too old or the color setting is less than 16bits."},
    {PluginSlot::Keyboard, "ZqKey.dll", "Can't load ZqKey.dll.", "Can't create “Key” simulation."},
    {PluginSlot::Display, "QV5820.dll", "Can't load QV5820 module", "Can't create QV5820"},
    {PluginSlot::Sound, "Aurix30.dll", "Can't load Sound.dll.", "Can't create “Sound” simulation."},
}};

constexpr const PluginSlotInfo& SlotInfo(PluginSlot a_slot)
{
    return PLUGIN_SLOTS[static_cast<std::size_t>(a_slot)];
}
