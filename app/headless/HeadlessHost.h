// HeadlessHost: the debugger's start-up without the debugger's main window, for the
// programs that run a project without one (tevrin-run, tevrin-dap).
//
// A hidden top-level widget stands in for the main window: the plug-ins make their windows
// tool windows of it. The HostSession binds the plug-ins from the program's folder and
// starts the chip exactly as the debugger does; MakeLoader gives the debugger's project
// loader wired to the bound devices, and LoadProject loads through it with the plug-ins'
// log forwarded around the load.
//
// Needs a QApplication on this thread. The widget is declared before the session, so the
// plug-ins' windows go with their SimIOUnSetup before it.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "app/headless/LogForwarder.h"
#include "cpu/Machine.h"
#include "host/HostSession.h"
#include "project/IProjectViews.h"
#include "project/MessageList.h"
#include "project/ProjectLoader.h"
#include "utility/INotifier.h"

struct HeadlessSetup {
    std::string title;           // of the hidden main window
    bool reportTemplate = false; // save the option report template at start-up
    // The run's stop callback and the simulation error callback (HostSessionHooks).
    std::function<void(Machine&)> registerCallbacks;
};

class HeadlessHost {
public:
    // a_strProgramFolder ends in '/'. The notifier and the message list must outlive it.
    HeadlessHost(const std::string& a_strProgramFolder, INotifier& a_notifier, MessageList& a_messages,
                 const HeadlessSetup& a_setup);
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // HostSession::Start: false when the program must not start (the messages were shown).
    bool Start() { return m_session.Start(); }
    HostSession& Session() { return m_session; }
    // Valid after a successful Start, until the session shuts down.
    Machine& GetMachine() { return *m_session.GetMachine(); }
    QWidget& MainWindow() { return m_wndMain; }

    // The debugger's loader on this machine, with the bound devices' configurations.
    std::unique_ptr<ProjectLoader> MakeLoader(MessageList& a_messages, INotifier& a_notifier,
                                              IProjectViews& a_views);

private:
    QWidget m_wndMain;
    HostSession m_session;
};

// Loads a project through a_loader; what the plug-ins log while it loads goes through
// a_log. False when the project could not be loaded.
bool LoadProjectLogged(ProjectLoader& a_loader, const std::string& a_strProject, LogForwarder& a_log);
