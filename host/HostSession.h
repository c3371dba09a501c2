// HostSession: the program's start-up and exit, in one place for the debugger and the
// headless runner. What is a window (creating, showing, the font) and what differs
// between the two programs (the simulation callbacks, the report template) comes in as
// hooks; everything else happens here, in this order:
//
//   Start
//    1. hooks.beforeBinding
//    2. bind the four device libraries from the program's folder; every device pointer
//       is a null device until its plug-in is bound                     (may end start-up)
//    3. make the Machine (chip memory, program image, break points, run control);
//       hooks.saveReportTemplate, whose file is deleted at exit
//    4. the version record
//    5. hooks.createMainWindow: the main window (and the shared font); its handle goes to
//       the plug-ins
//    6. hooks.registerCallbacks: the run's stop callback and the simulation error callback
//    7. set up and create the devices: LCD, keyboard, sound, display controller
//                                                                       (may end start-up)
//    8. point the chip at them; the sound device gets the chip's timer and channel
//       objects, then LCD Init1 and Init2
//    9. power-on reset
//   10. keyboard Acquire; hooks.showMainWindow
//   11. clear the register write counters
//
//   Shutdown (also when Start fails, and from the destructor)
//    1. stop a run; forget the stop and error callbacks
//    2. delete the report template file
//    3. the chip back on its null devices; SimIOUnSetup in load order (LCD, keyboard,
//       display controller, sound), release the libraries
//    4. release the Machine
//
// The plug-ins keep the chip memory's address until their SimIOUnSetup, so the Machine
// goes after them. Anything the caller built on the Machine (a ProjectLoader, views)
// must be gone or idle before Shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cpu/Machine.h"
#include "project/MessageList.h"
#include "project/ProjectLoader.h"
#include "project/VersionInfo.h"
#include "host/HostObject.h"
#include "host/PluginBinding.h"
#include "utility/INotifier.h"

struct HostSessionHooks {
    std::function<void()> beforeBinding;
    // Saves the option report template into a new temporary file in the given program
    // folder (the report's SaveReportTemplate goes here) and returns the file's path,
    // empty when none was made. The session deletes that file at exit.
    std::function<std::string(const std::string& a_strProgramFolder)> saveReportTemplate;
    // Returns the main window's handle, which SimIOHostInfo carries to the plug-ins.
    std::function<void*(Machine&)> createMainWindow;
    std::function<void(Machine&)> registerCallbacks;
    std::function<void()> showMainWindow;
    // SimIOHostInfo.reserved: a value of the application's, which plug-ins keep unused.
    uintptr_t applicationValue = 0;
};

class HostSession {
public:
    // a_strProgramFolder: the folder of the running program (GetModuleFolder()), where
    // the device libraries are. The notifier and the message list must outlive the
    // session: plug-ins log until their SimIOUnSetup.
    HostSession(std::string a_strProgramFolder, INotifier& a_notifier, MessageList& a_messages,
                HostSessionHooks a_hooks = {});
    ~HostSession() { Shutdown(); }
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // The whole start-up. False when the program must not start: the messages have been
    // shown and the session has been shut down again, Machine included, so whatever the
    // hooks built on it must be discarded unused.
    bool Start();
    // The exit order above; does nothing when nothing is left to release.
    void Shutdown();
    bool IsStarted() const { return m_started; }

    // The Machine exists from step 3 of Start until Shutdown; null otherwise.
    Machine* GetMachine() { return m_pMachine.get(); }
    PluginBinding& Plugins() { return m_plugins; }
    const PluginBinding& Plugins() const { return m_plugins; }
    // For ProjectLoader::SetDeviceConfigs.
    DeviceConfigs LoadConfigOrder() const { return m_plugins.LoadConfigOrder(); }
    HostObject& Host() { return m_host; }
    const VersionInfo& Version() const { return m_version; }
    const std::string& ReportTemplatePath() const { return m_strTemplatePath; }

private:
    bool Fail();

    const std::string m_strProgramFolder;
    INotifier& m_notifier;
    HostSessionHooks m_hooks;
    HostObject m_host;
    SimIOHostInfo m_hostInfo{};
    VersionInfo m_version;
    std::string m_strTemplatePath;
    bool m_started = false;
    std::unique_ptr<Machine> m_pMachine;
    PluginBinding m_plugins;
};
