// PluginBinding: the four device slots — their libraries, their set-up and creation, the
// interfaces the host obtained from each device object, and their shut-down.
//
// Until a device is bound every interface pointer here is a null device (NullDevice.h),
// so a caller may always call through them. The steps, in the order start-up uses them:
//
//   LoadLibraries   each slot's library from the program's folder, by full path, in load
//                   order (LCD, keyboard, display controller, sound); the first slot that
//                   stays empty shows its load message and ends the binding;
//   CreateDevices   for LCD, keyboard, sound and display controller in that order:
//                   SimIOSetup, the slot's create export, the slot's QueryInterface
//                   sequence and CheckChip (not for the display controller). A failed
//                   set-up or creation shows the slot's message; only the sound slot goes
//                   on, served by the null sound device. A false QueryInterface or
//                   CheckChip ends the start with a message naming the library and
//                   what it refused (caption "Dll Load Error!");
//   Install         points the chip's device links at the bound interfaces;
//   StartDevices    hands the sound device the chip's two timer and three channel object
//                   pointers (a false answer ends the group there), then LCD Init1 and
//                   Init2(40, 52);
//   Shutdown        SimIOUnSetup in load order for every slot that was set up, releases
//                   the libraries, and returns every pointer to the null devices.
//
// Whoever installed the links into a chip must put the defaults back (InstallDefaults)
// before Shutdown: the libraries and whatever objects they handed out go with it.
#pragma once

#include <array>
#include <string>

#include "chip/Chip.h"
#include "project/ProjectLoader.h"
#include "host/IOApiClassLibLoad.h"
#include "host/PluginSlots.h"
#include "simio/SimIO.h"
#include "utility/INotifier.h"

class PluginBinding {
public:
    PluginBinding();
    ~PluginBinding() { Shutdown(); }
    PluginBinding(const PluginBinding&) = delete;
    PluginBinding& operator=(const PluginBinding&) = delete;

    // A slot that already holds a library keeps it. False after the load message of the
    // first slot still empty (caption "Dll Load Error!").
    bool LoadLibraries(const std::string& a_strProgramFolder, INotifier& a_notifier);
    // False when the program must not start; the messages have been shown.
    bool CreateDevices(const SimIOHostInfo& a_info, const char* a_zChipName, INotifier& a_notifier);
    void Install(DeviceLinks& a_links) const;
    // a_links must be the links Install filled: the sound device receives the addresses
    // of their timer and channel pointers and may put its own objects there.
    void StartDevices(DeviceLinks& a_links);
    void Shutdown();

    // The null devices and the host's own sound objects.
    static void InstallDefaults(DeviceLinks& a_links);

    // Whether the slot holds a device object (and not a null device).
    bool HasDevice(PluginSlot a_slot) const;

    ISimIOLcd* Lcd() const { return m_pLcd; }
    ISimIOKey* Key() const { return m_pKey; }
    ISimIOSound* Sound() const { return m_pSound; }
    ISimIODisplay* Display() const { return m_pDisplay; }
    // The device's own window; the sound slot has none (a null view answers).
    ISimIOView* View(PluginSlot a_slot) const { return SlotOf(a_slot).view; }
    ISimIOConfig* Config(PluginSlot a_slot) const { return SlotOf(a_slot).config; }
    // The configurations in the order the project loader calls LoadConfig.
    DeviceConfigs LoadConfigOrder() const;
    const IOApiClassLibLoad& Library(PluginSlot a_slot) const { return SlotOf(a_slot).library; }

private:
    struct Slot {
        IOApiClassLibLoad library;
        bool setUp = false; // SimIOSetup was called: SimIOUnSetup is due at shut-down
        ISimIOView* view = nullptr;
        ISimIOConfig* config = nullptr;
    };

    Slot& SlotOf(PluginSlot a_slot) { return m_slots[static_cast<size_t>(a_slot)]; }
    const Slot& SlotOf(PluginSlot a_slot) const { return m_slots[static_cast<size_t>(a_slot)]; }
    // SimIOSetup, then SimIOCreateSoundObject(out, 0, 1) for the sound slot and
    // SimIOCreateObject for the others. The created object, or null when either failed.
    ISimIOUnknown* SetUpAndCreate(PluginSlot a_slot, const SimIOHostInfo& a_info);
    void ResetInterfaces();

    std::array<Slot, PLUGIN_SLOT_COUNT> m_slots;
    ISimIOLcd* m_pLcd = nullptr;
    ISimIOKey* m_pKey = nullptr;
    ISimIOSound* m_pSound = nullptr;
    ISimIODisplay* m_pDisplay = nullptr;
};
