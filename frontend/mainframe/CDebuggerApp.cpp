#include "frontend/mainframe/CDebuggerApp.h"

#include <QWidget>

#include <filesystem>
#include <system_error>
#include <utility>

#include "cpu/SimulationError.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/CommandEvent.h"
#include "frontend/mainframe/ToolbarImages.h"
#include "frontend/reports/ReportFile.h"
#include "project/ProjectLoader.h"
#include "project/VersionInfo.h"
#include "report/ReportTemplate.h"

CDebuggerApp::CDebuggerApp(std::string a_strProgramFolder)
    : m_session(a_strProgramFolder, m_notifier, m_messages,
                HostSessionHooks{
                    {},
                    [](const std::string& a_strFolder) { return SaveReportTemplate(MODEL_WORD, a_strFolder); },
                    [this](Machine& a_machine) { return CreateMainWindow(a_machine); },
                    [this](Machine& a_machine) { RegisterCallbacks(a_machine); },
                    [this]() { m_pwndMainFrame->show(); },
                    0,
                }),
      m_strProgramFolder(std::move(a_strProgramFolder))
{
}

CDebuggerApp::~CDebuggerApp()
{
    Shutdown();
}

bool CDebuggerApp::Start()
{
    // The main window writes the I/O register report when it is made; a start that fails
    // after that leaves no report behind that was not there before.
    const std::string report = ReportFilePathFor(m_strProgramFolder);
    std::error_code error;
    const bool hadReport = !report.empty() && std::filesystem::exists(report, error);
    if (!m_session.Start()) {
        Shutdown();
        if (!report.empty() && !hadReport) std::filesystem::remove(report, error);
        return false;
    }
    m_pLoader->SetDeviceConfigs(m_session.LoadConfigOrder());
    m_pLoader->SetProjectTextShare(&m_session.Host().ProjectText());
    return true;
}

void CDebuggerApp::Shutdown()
{
    if (m_pwndMainFrame && m_session.GetMachine() != nullptr) {
        // Nothing may paint the views from here on: the chip goes before the window.
        m_pwndMainFrame->hide();
        m_pwndMainFrame->SetProjectLoader(nullptr);
    }
    m_pLoader.reset();
    // The plug-ins save their settings as they shut down: into the quit's one change.
    m_session.Shutdown();
    if (m_pwndMainFrame) m_pwndMainFrame->CommitQuitSettings();
    m_pMachine = nullptr;
    m_notifier.SetParent(nullptr);
    m_pwndMainFrame.reset();
}

void* CDebuggerApp::CreateMainWindow(Machine& a_machine)
{
    m_pMachine = &a_machine;
    m_font = FixedFont::Create();
    m_pwndMainFrame = std::make_unique<CMainFrame>(a_machine, m_session.Plugins(), m_notifier, m_messages, m_font,
                                                   m_session.Version(), m_session.ReportTemplatePath(),
                                                   ReportFilePathFor(m_strProgramFolder));
    m_pLoader = std::make_unique<ProjectLoader>(a_machine, m_messages, m_notifier, *m_pwndMainFrame);
    m_pwndMainFrame->SetProjectLoader(m_pLoader.get());
    m_pwndMainFrame->AddHelpMenu();
    m_pwndMainFrame->CollectQuitSettings();
    m_pwndMainFrame->setWindowIcon(ProgramIcon());
    m_notifier.SetParent(m_pwndMainFrame.get());
    return static_cast<QWidget*>(m_pwndMainFrame.get());
}

void CDebuggerApp::RegisterCallbacks(Machine& a_machine)
{
    a_machine.GetRunControl().SetRunEndedCallback(&CDebuggerApp::OnRunEnded, this);
    a_machine.GetChip().Errors = SimulationErrorSink{&CDebuggerApp::OnSimulationError, this};
}

void CDebuggerApp::OnRunEnded(void* a_pContext)
{
    auto* self = static_cast<CDebuggerApp*>(a_pContext);
    PostCommand(self->m_pwndMainFrame.get(), ID_RUN_STOPPED);
}

void CDebuggerApp::OnSimulationError(int32_t a_nType, const void* a_pException, void* a_pContext)
{
    auto* self = static_cast<CDebuggerApp*>(a_pContext);
    const SimulationErrorNotice notice =
        DescribeSimulationError(a_nType, a_pException, self->m_pMachine->GetChip().Cpu.PC);
    // On the run thread the box is handed to the GUI thread and this returns at once; on
    // the GUI thread (a single step, a memory edit) the box shows now.
    if (notice.show) self->m_notifier.Show(notice.text, notice.caption, NotifyIcon::Warning, NotifyButtons::Ok);
    if (notice.postStop) PostCommand(self->m_pwndMainFrame.get(), ID_RUN_STOPPED);
}
