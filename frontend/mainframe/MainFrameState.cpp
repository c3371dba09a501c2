// CMainFrame: "Save State...", "Load State..." and "Restart from State" — the whole
// machine with its devices to and from state files.
#include <QFileDialog>
#include <QTimer>

#include "cpu/Machine.h"
#include "history/History.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/FileFilters.h"
#include "host/PluginStates.h"
#include "state/StateFile.h"

namespace {

// The state file the user picks in a dialog of a_mode; empty when none was picked.
std::string AskStateFile(QWidget* a_pParent, const std::string& a_strFolder, QFileDialog::AcceptMode a_mode)
{
    QFileDialog dialog(a_pParent, QString(), QString::fromStdString(a_strFolder), QtFileFilter(STATE_FILTER));
    dialog.setAcceptMode(a_mode);
    dialog.setFileMode(a_mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tvs"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

} // namespace

bool CMainFrame::SaveState(const std::string& a_strPath)
{
    if (IsRunning()) return false;
    PluginStates devices(m_plugins);
    return SaveStateFileAndTell(a_strPath, m_machine.GetChip(), &devices, m_notifier);
}

bool CMainFrame::LoadState(const std::string& a_strPath)
{
    if (IsRunning()) return false;
    PluginStates devices(m_plugins);
    if (!LoadStateFileAndTell(a_strPath, m_machine.GetChip(), &devices, m_notifier)) return false;
    m_strLastState = a_strPath;
    // A loaded state is an edit of the whole machine: the history goes on from it.
    m_pHistory->AfterEdit();
    // Everything shown comes from the chip: the views as after a reset, the clock letters
    // as the restored machine has them.
    m_nClockStatus.store(m_machine.GetChip().Per.ClockStatus, std::memory_order_relaxed);
    PaintClockStatus(m_machine.GetChip().Per.ClockStatus);
    m_pwndLisView->SetTracePc();
    RefreshAllViews();
    SnapshotDumps();
    UpdateCommandUI();
    return true;
}

void CMainFrame::OnSaveState()
{
    const std::string path = AskStateFile(this, m_strLastFolder, QFileDialog::AcceptSave);
    if (!path.empty()) SaveState(path);
}

void CMainFrame::OnLoadState()
{
    m_pFileWatch->stop();
    const std::string path = AskStateFile(this, m_strLastFolder, QFileDialog::AcceptOpen);
    if (!path.empty()) LoadState(path);
    UpdateFileWatch();
}

void CMainFrame::OnRestartFromState()
{
    if (!m_strLastState.empty()) LoadState(m_strLastState);
}
