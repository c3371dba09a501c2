/*
 * Runs the start-up steps in a fixed order and undoes them in Shutdown. Every step that can fail
 * returns through Fail, which calls Shutdown, so a failed Start leaves no Machine, no template
 * file and no bound library. Shutdown checks m_pMachine and the template path before touching
 * them, so it may run any number of times.
 */
#include "host/HostSession.h"

#include <cstdio>
#include <utility>

HostSession::HostSession(std::string a_strProgramFolder, INotifier& a_notifier, MessageList& a_messages,
                         HostSessionHooks a_hooks)
    : m_strProgramFolder(std::move(a_strProgramFolder)),
      m_notifier(a_notifier),
      m_hooks(std::move(a_hooks)),
      m_host(a_messages)
{
}

bool HostSession::Start()
{
    // A second call after a successful start does nothing.
    if (m_started) return true;
    if (m_hooks.beforeBinding) m_hooks.beforeBinding();

    if (!m_plugins.LoadLibraries(m_strProgramFolder, m_notifier)) return Fail();

    m_pMachine = std::make_unique<Machine>();
    Machine& machine = *m_pMachine;
    Chip& chip = machine.GetChip();
    PluginBinding::InstallDefaults(chip.Devices);
    m_host.SetChip(&chip);
    if (m_hooks.saveReportTemplate) m_strTemplatePath = m_hooks.saveReportTemplate(m_strProgramFolder);

    m_version = MakeVersionInfo();

    void* mainWindow = m_hooks.createMainWindow ? m_hooks.createMainWindow(machine) : nullptr;
    if (m_hooks.registerCallbacks) m_hooks.registerCallbacks(machine);

    // Kept for the plug-ins' lifetime: one that holds on to the record rather than its
    // values still reads valid memory.
    m_hostInfo = m_host.MakeHostInfo(mainWindow, m_hooks.applicationValue);
    // A device that is not created keeps the null device that PluginBinding was reset to.
    if (!m_plugins.CreateDevices(m_hostInfo, m_version.BodyWord.c_str(), m_notifier)) return Fail();

    m_plugins.Install(chip.Devices);
    m_plugins.StartDevices(chip.Devices);

    machine.GetRunControl().RequestPowerOnReset();

    SIMIO_CALL(m_plugins.Key(), Acquire);
    if (m_hooks.showMainWindow) m_hooks.showMainWindow();

    chip.Stats.ResetWriteCounts();
    m_started = true;
    return true;
}

bool HostSession::Fail()
{
    Shutdown();
    return false;
}

void HostSession::Shutdown()
{
    if (m_pMachine) {
        RunControl& run = m_pMachine->GetRunControl();
        run.StopRun();
        run.SetRunEndedCallback(nullptr, nullptr);
        m_pMachine->GetChip().Errors = SimulationErrorSink{};
    }

    if (!m_strTemplatePath.empty()) {
        std::remove(m_strTemplatePath.c_str());
        m_strTemplatePath.clear();
    }

    // The chip goes back to the null devices before the libraries are released, so it never points
    // into unloaded code.
    if (m_pMachine) PluginBinding::InstallDefaults(m_pMachine->GetChip().Devices);
    m_plugins.Shutdown();

    // Detached before the Machine is freed, so GetMemory cannot hand out freed chip memory.
    m_host.SetChip(nullptr);
    m_pMachine.reset();
    m_started = false;
}
