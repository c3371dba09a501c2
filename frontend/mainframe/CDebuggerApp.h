// CDebuggerApp: the debugger's start-up and shut-down around one HostSession.
//
// Start, in the session's order, with the debugger's hooks:
//   - the option report template is saved from the template library;
//   - createMainWindow: the shared fixed font, the CMainFrame on the Machine (with the
//     saved report template and the report file in the program's folder), its "&Help"
//     pop-up and the program's icon, and the project loader with the frame as its views
//     (the frame's watch window keeps the loader's symbol table); the frame is the
//     plug-ins' main window;
//   - registerCallbacks: the run control's RunEndedCallback posts the stop command to the
//     frame, and the simulation error sink shows the message (DescribeSimulationError
//     through QtNotifier, which hands a box from the run thread to the GUI thread and
//     returns at once) and posts the stop command where the message says so. Neither
//     ever waits for the GUI thread;
//   - showMainWindow shows the frame.
// Then the project loader gets the bound devices' configurations.
//
// Shutdown: a run is stopped and the settings are saved when the frame closes; then the
// project loader goes, the session shuts down (stop callback forgotten, template file
// deleted, plug-ins set down in load order, chip memory released) and last the frame,
// whose children the plug-ins' windows were.
//
// Needs a QApplication; never runs the event loop itself, so tests drive it directly.
#pragma once

#include <memory>
#include <string>

#include "frontend/common/FixedFont.h"
#include "frontend/common/QtNotifier.h"
#include "project/MessageList.h"
#include "host/HostSession.h"

class CMainFrame;
class ProjectLoader;

class CDebuggerApp {
public:
    // a_strProgramFolder: the folder with the plug-ins and the template library, ending
    // in '/'.
    explicit CDebuggerApp(std::string a_strProgramFolder);
    ~CDebuggerApp();
    CDebuggerApp(const CDebuggerApp&) = delete;
    CDebuggerApp& operator=(const CDebuggerApp&) = delete;

    // The whole start-up; false when the program must not start (the messages have been
    // shown and everything is released again).
    bool Start();
    // The shut-down order above; does nothing the second time.
    void Shutdown();

    CMainFrame* MainFrame() const { return m_pwndMainFrame.get(); }
    HostSession& Session() { return m_session; }
    ProjectLoader* Loader() const { return m_pLoader.get(); }
    QtNotifier& Notifier() { return m_notifier; }
    MessageList& Messages() { return m_messages; }
    const FixedFont& Font() const { return m_font; }

private:
    void* CreateMainWindow(Machine& a_machine);
    void RegisterCallbacks(Machine& a_machine);
    static void OnRunEnded(void* a_pContext);
    static void OnSimulationError(int32_t a_nType, const void* a_pException, void* a_pContext);

    // Declared so that they outlive the session: the plug-ins log and show boxes until
    // they are set down.
    QtNotifier m_notifier;
    MessageList m_messages;
    FixedFont m_font;
    std::unique_ptr<CMainFrame> m_pwndMainFrame;
    HostSession m_session;
    std::unique_ptr<ProjectLoader> m_pLoader;
    Machine* m_pMachine = nullptr;
    const std::string m_strProgramFolder;
};
