// What the main window's tests share: one QApplication for the process, settings and
// caches in a temporary folder, a started debugger (the real plug-ins and the template
// library from the build's bin folder), the message boxes recorded instead of shown, and
// helpers that answer modal dialogs and wait for a run's end.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTimer>
#include <QWidget>

class QFileDialog;

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpu/Machine.h"
#include "frontend/mainframe/CDebuggerApp.h"
#include "frontend/mainframe/CMainFrame.h"

struct RecordedBox {
    std::string text;
    std::string caption;
};

class DebuggerTestApp {
public:
    // Starts the debugger; the test fails when it cannot start. A first start begins with
    // no settings at all; otherwise the settings the last closed window saved are read.
    explicit DebuggerTestApp(bool a_bFirstStart = true);
    ~DebuggerTestApp();

    CDebuggerApp& App() { return *m_pApp; }
    CMainFrame& Frame() { return *m_pApp->MainFrame(); }
    Machine& GetMachine() { return *m_pApp->Session().GetMachine(); }

    std::vector<RecordedBox>& Boxes() { return m_boxes; }

private:
    std::unique_ptr<CDebuggerApp> m_pApp;
    std::vector<RecordedBox> m_boxes;
};

// A test suite whose tests share one started debugger with the demo loaded (a start-up
// with the real plug-ins is too slow to repeat for every test).
class DemoDebuggerSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pDebugger = new DebuggerTestApp;
        if (s_pDebugger->App().MainFrame() != nullptr) s_pDebugger->Frame().LoadProject(DEMO_PROJECT);
    }
    static void TearDownTestSuite()
    {
        delete s_pDebugger;
        s_pDebugger = nullptr;
    }

    static inline DebuggerTestApp* s_pDebugger = nullptr;
};

// Makes the main window the active one, as the user's keys need.
void ActivateFrame(CMainFrame& a_frame);

// Processes events until the window is stopped (no run thread, pane 1 "Stop"); false if
// that does not happen within a generous time.
bool WaitForStop(CMainFrame& a_frame);

// Triggers a command's action as a click on its menu item would.
void Trigger(CMainFrame& a_frame, int a_nCommand);

// The demo suite whose tests each begin stopped after a power-on reset, with no message
// boxes recorded yet, and step the demo with the Step command.
class DemoAtPowerOn : public DemoDebuggerSuite {
protected:
    void SetUp() override;

    CMainFrame& Frame() { return s_pDebugger->Frame(); }
    Chip& GetChip() { return s_pDebugger->GetMachine().GetChip(); }
    // a_nCount single steps, each as the menu's Step.
    void Steps(int a_nCount);
};

// The process's QApplication, made on first use, with XDG_CONFIG_HOME and XDG_CACHE_HOME
// pointing into a temporary folder.
void EnsureApplication();

// While it lives, calls a_answer with the first modal widget the event loop opens.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> a_answer);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool Answered() const { return m_bAnswered; }

private:
    std::function<void(QWidget*)> m_answer;
    QTimer* m_pTimer;
    bool m_bAnswered = false;
};

// Removes every stored setting of the program, as before its very first start.
void WipeSettings();

// Chooses a_strPath in Qt's file dialog and accepts it, as typing the name and OK would.
void ChooseFile(QFileDialog* a_pDialog, const QString& a_strPath);

