// What the binding tests share: a program folder made for one test, whose slot files are
// links to the test devices built beside the tests (host/tests/plugins/TestDevice.cpp),
// and the calls those devices recorded through the host's log.
//
//     ProgramFolder folder;
//     folder.Link(PluginSlot::Lcd, "lcd_good");   // <folder>/Lumsel.dll -> the LCD device
//     folder.WriteJunk(PluginSlot::Keyboard);      // a ZqKey.dll that is no library
//     HostSession session(folder.Path(), notifier, messages, TestHooks());
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SharedLibrary.h"
#include "project/MessageList.h"
#include "project/tests/TestFolder.h"
#include "host/HostSession.h"
#include "host/PluginSlots.h"

// The folder of one built test device, e.g. "lcd_good", "sound_setup_fails".
inline std::string TestDevicePath(const std::string& a_strVariant, PluginSlot a_slot)
{
    return std::string(TEST_DEVICE_DIR) + "/" + a_strVariant + "/" + SlotInfo(a_slot).fileName;
}

class ProgramFolder {
public:
    const std::string& Path() const { return m_folder.Path(); }
    std::string PathOf(PluginSlot a_slot) const { return m_folder.At(SlotInfo(a_slot).fileName); }

    // The slot's file becomes a link to a test device, or to any library file.
    void Link(PluginSlot a_slot, const std::string& a_strVariant)
    {
        LinkFile(a_slot, TestDevicePath(a_strVariant, a_slot));
    }
    void LinkFile(PluginSlot a_slot, const std::string& a_strTarget)
    {
        ASSERT_TRUE(std::filesystem::exists(a_strTarget)) << a_strTarget;
        std::filesystem::create_symlink(a_strTarget, PathOf(a_slot));
        m_targets.push_back(a_strTarget);
    }
    void WriteJunk(PluginSlot a_slot) { m_folder.Write(SlotInfo(a_slot).fileName, "not a shared library\n"); }
    // Links the four good test devices.
    void LinkGoodDevices()
    {
        Link(PluginSlot::Lcd, "lcd_good");
        Link(PluginSlot::Keyboard, "key_good");
        Link(PluginSlot::Display, "display_good");
        Link(PluginSlot::Sound, "sound_good");
    }

    // The libraries of this folder that are in the process now, by the slot's path or
    // the file linked there.
    std::vector<std::string> LoadedLibraries() const
    {
        std::vector<std::string> loaded;
        for (const PluginSlotInfo& info : PLUGIN_SLOTS)
            if (SharedLibrary::IsLoaded(PathOf(info.slot))) loaded.push_back(PathOf(info.slot));
        for (const std::string& target : m_targets)
            if (SharedLibrary::IsLoaded(target)) loaded.push_back(target);
        return loaded;
    }

private:
    TestFolder m_folder;
    std::vector<std::string> m_targets;
};

// The main window handle and application value the tests hand the plug-ins; the devices'
// SimIOSetup record shows them as "SimIOSetup(4660,7,65536)".
inline void* const TEST_MAIN_WINDOW = reinterpret_cast<void*>(uintptr_t{0x1234});
constexpr uintptr_t TEST_APPLICATION_VALUE = 7;

inline HostSessionHooks TestHooks()
{
    HostSessionHooks hooks;
    hooks.createMainWindow = [](Machine&) { return TEST_MAIN_WINDOW; };
    hooks.applicationValue = TEST_APPLICATION_VALUE;
    return hooks;
}

// Every text in the message list, in order: the devices' recorded calls.
inline std::vector<std::string> Recorded(const MessageList& a_messages)
{
    std::vector<std::string> texts;
    for (const MessageEntry& entry : a_messages.Entries()) texts.push_back(entry.text);
    return texts;
}

// The recorded calls of a bound device, slot by slot, as the binding makes them.
inline const std::vector<std::string> LCD_BOUND = {
    "Lcd.SimIOSetup(4660,7,65536)", "Lcd.SimIOCreateObject()", "Lcd.QueryInterface(2,2,0)",
    "Lcd.QueryInterface(4,2,0)",    "Lcd.QueryInterface(3,2,0)", "Lcd.CheckChip(RK5120)"};
inline const std::vector<std::string> KEY_BOUND = {
    "Key.SimIOSetup(4660,7,65536)", "Key.SimIOCreateObject()", "Key.QueryInterface(4,2,0)",
    "Key.QueryInterface(3,2,0)",    "Key.QueryInterface(5,2,0)", "Key.CheckChip(RK5120)"};
inline const std::vector<std::string> SOUND_BOUND = {
    "Sound.SimIOSetup(4660,7,65536)", "Sound.SimIOCreateSoundObject(0,1)", "Sound.QueryInterface(4,2,0)",
    "Sound.QueryInterface(6,3,0)", "Sound.CheckChip(RK5120)"};
inline const std::vector<std::string> DISPLAY_BOUND = {
    "Display.SimIOSetup(4660,7,65536)", "Display.SimIOCreateObject()", "Display.QueryInterface(7,1,0)",
    "Display.QueryInterface(4,2,0)", "Display.QueryInterface(3,2,0)"};
// The sound device gets the chip's objects, the LCD its two start-up calls, the chip its
// power-on reset (the sound device hears the reset level) and the keyboard is acquired.
inline const std::vector<std::string> DEVICES_STARTED = {
    "Sound.BindTimer(1)",     "Sound.BindTimer(1)", "Sound.BindChannel(1,1)", "Sound.BindChannel(1,1)",
    "Sound.BindChannel(1,1)", "Lcd.Init1()",        "Lcd.Init2(40,52)",       "Sound.ResetLevel(15)",
    "Key.Acquire()"};
inline const std::vector<std::string> ALL_UNSET = {"Lcd.SimIOUnSetup()", "Key.SimIOUnSetup()",
                                                   "Display.SimIOUnSetup()", "Sound.SimIOUnSetup()"};

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> a_parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : a_parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
