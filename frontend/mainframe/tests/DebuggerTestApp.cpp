/*
 * Test harness for the main window. EnsureApplication builds one offscreen QApplication per
 * process with its config and cache folders in a temporary folder. DebuggerTestApp starts a
 * CDebuggerApp, recording each message box instead of showing it. ModalAnswer polls for a modal
 * widget and hands it to a callback. The free helpers activate the frame, trigger command actions
 * and wait until a run has stopped.
 */
#include "frontend/mainframe/tests/DebuggerTestApp.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "platform/SettingsLocation.h"

void EnsureApplication()
{
    // Returning early here means the environment and the temporary folder are set up only once per
    // process.
    if (QApplication::instance() != nullptr) return;
    // Static, so the folder lives as long as the process.
    static QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", settings.path().toLocal8Bit().constData(), 1);
    // Overwrite flag 0 keeps a platform already chosen in the environment; the XDG variables above
    // are always replaced.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static because QApplication keeps referring to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "fe_mainframe_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void WipeSettings()
{
    std::string folder;
    if (SettingsLocation::Folder(folder) == 0) std::filesystem::remove_all(folder);
}

DebuggerTestApp::DebuggerTestApp(bool a_bFirstStart)
{
    EnsureApplication();
    if (a_bFirstStart) WipeSettings();
    m_pApp = std::make_unique<CDebuggerApp>(PROGRAM_FOLDER);
    // Yes/no questions get No and every other box gets Ok, so no box ever waits for a user.
    m_pApp->Notifier().SetAnswerHook(
        [this](const std::string& a_text, const std::string& a_caption, NotifyIcon, NotifyButtons a_buttons) {
            m_boxes.push_back({a_text, a_caption});
            return a_buttons == NotifyButtons::YesNo ? NotifyAnswer::No : NotifyAnswer::Ok;
        });
    const bool started = m_pApp->Start();
    EXPECT_TRUE(started);
    if (started) {
        // Only after a successful start, since Frame() dereferences MainFrame().
        ActivateFrame(Frame());
    }
}

DebuggerTestApp::~DebuggerTestApp()
{
    m_pApp->Shutdown();
    QApplication::processEvents();
}

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> a_answer) : m_answer(std::move(a_answer)), m_pTimer(new QTimer)
{
    m_pTimer->setInterval(10);
    // Polls every 10 ms and stops at the first modal widget, so a_answer runs at most once.
    QObject::connect(m_pTimer, &QTimer::timeout, [this]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        m_pTimer->stop();
        m_bAnswered = true;
        m_answer(modal);
    });
    m_pTimer->start();
}

ModalAnswer::~ModalAnswer()
{
    // The timer has no parent, so it is deleted here.
    delete m_pTimer;
}

void ActivateFrame(CMainFrame& a_frame)
{
    if (QApplication::activeWindow() == &a_frame) return;
    a_frame.activateWindow();
    (void)QTest::qWaitForWindowActive(&a_frame);
}

bool WaitForStop(CMainFrame& a_frame)
{
    return QTest::qWaitFor(
        [&a_frame]() { return !a_frame.IsRunning() && a_frame.RunStatePane()->text() == QStringLiteral("Stop"); },
        20000);
}

void Trigger(CMainFrame& a_frame, int a_nCommand)
{
    QAction* action = a_frame.Action(a_nCommand);
    // A missing action fails the test with its command id and returns without triggering.
    ASSERT_NE(action, nullptr) << a_nCommand;
    action->trigger();
}

void DemoAtPowerOn::SetUp()
{
    ASSERT_NE(s_pDebugger->App().MainFrame(), nullptr);
    ASSERT_TRUE(WaitForStop(Frame()));
    // Each test starts after a reset with the box list emptied, so it sees only its own boxes.
    Trigger(Frame(), ID_FILE_POWERONRESET);
    QApplication::processEvents();
    s_pDebugger->Boxes().clear();
}

void DemoAtPowerOn::Steps(int a_nCount)
{
    for (int i = 0; i < a_nCount; ++i) Trigger(Frame(), ID_SIM_SINGLESTEP);
}

void ChooseFile(QFileDialog* a_pDialog, const QString& a_strPath)
{
    a_pDialog->selectFile(a_strPath);
    // selectFile leaves the name field alone while it has the focus; the dialog reads
    // the name from there.
    if (auto* name = a_pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(a_strPath);
    static_cast<QDialog*>(a_pDialog)->accept();
}
