/*
 * Sets up the headless host. MakeHooks turns the setup into session hooks, the constructor hands
 * them to the HostSession, and MakeLoader wires a project loader to the started machine and the
 * session's configurations.
 */
#include "app/headless/HeadlessHost.h"

#include "project/VersionInfo.h"
#include "report/ReportTemplate.h"

namespace {

HostSessionHooks MakeHooks(QWidget& a_wndMain, const HeadlessSetup& a_setup)
{
    HostSessionHooks hooks;
    if (a_setup.reportTemplate) {
        // Set only when the setup asks for it; otherwise the hook stays empty.
        hooks.saveReportTemplate = [](const std::string& a_folder) {
            return SaveReportTemplate(MODEL_WORD, a_folder);
        };
    }
    // Every machine gets the hidden widget as its main window; m_wndMain is declared before
    // m_session, so it already exists when the session is built with this reference.
    hooks.createMainWindow = [&a_wndMain](Machine&) -> void* { return &a_wndMain; };
    hooks.registerCallbacks = a_setup.registerCallbacks;
    return hooks;
}

} // namespace

HeadlessHost::HeadlessHost(const std::string& a_strProgramFolder, INotifier& a_notifier, MessageList& a_messages,
                           const HeadlessSetup& a_setup)
    : m_session(a_strProgramFolder, a_notifier, a_messages, MakeHooks(m_wndMain, a_setup))
{
    m_wndMain.setWindowTitle(QString::fromStdString(a_setup.title));
}

std::unique_ptr<ProjectLoader> HeadlessHost::MakeLoader(MessageList& a_messages, INotifier& a_notifier,
                                                        IProjectViews& a_views)
{
    // GetMachine dereferences the session's machine, so this needs a successful Start first.
    auto loader = std::make_unique<ProjectLoader>(GetMachine(), a_messages, a_notifier, a_views);
    loader->SetDeviceConfigs(m_session.LoadConfigOrder());
    loader->SetProjectTextShare(&m_session.Host().ProjectText());
    return loader;
}

bool LoadProjectLogged(ProjectLoader& a_loader, const std::string& a_strProject, LogForwarder& a_log)
{
    // Restart comes before the load empties the list, and Flush after it passes on what the
    // plug-ins logged during the load.
    a_log.Restart();
    const bool loaded = a_loader.LoadProject(a_strProject);
    a_log.Flush();
    return loaded;
}
