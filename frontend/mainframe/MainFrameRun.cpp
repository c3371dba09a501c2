// CMainFrame: starting a run and its end, the refresh of every view, the clock letters,
// the file watch and the application's activation.
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "cpu/Machine.h"
#include "cpu/ViewSnapshot.h"
#include "history/History.h"
#include "frontend/common/CommandIds.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/CStatusLetterPane.h"
#include "frontend/mainframe/CommandEvent.h"
#include "frontend/mainframe/MenuTable.h"
#include "frontend/output/COutputPane.h"
#include "frontend/reports/ReportWindows.h"
#include "frontend/views/CMemDump.h"
#include "frontend/views/CRegView.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/watch/CWatchView.h"
#include "project/ProjectLoader.h"
#include "host/PluginBinding.h"

// ---- running -----------------------------------------------------------------------------

void CMainFrame::RunStart(RunKind a_kind, int32_t a_nRunTo)
{
    m_pFileWatch->stop();
    m_pwndRunState->setText(QStringLiteral("Running"));
    SIMIO_CALL(m_plugins.Sound(), SetRunning, 1);
    SnapshotDumps();
    RunControl& run = m_machine.GetRunControl();
    // A free run is not recorded: the history ends where it begins.
    m_bRecordingRun = a_kind != RunKind::Free;
    if (m_bRecordingRun) m_pHistory->BeforeRun();
    else m_pHistory->Clear();
    // From here until the run has stopped no view reads the chip: they show this copy
    // (and, with "Live Update", the newer ones the run hands over).
    CaptureViewState(m_machine.GetChip(), *m_pLiveState);
    ShowLiveState(m_pLiveState.get());
    InstallProfile();
    bool started = false;
    switch (a_kind) {
    case RunKind::Free:
        // The free run carries no checks: it cannot see the watchpoints.
        if (m_machine.GetBreakPoints().HasEnabledWatchpoints())
            statusBar()->showMessage(QString::fromUtf8(FREE_RUN_IGNORES_WATCHPOINTS_TEXT));
        started = run.StartFreeRun(a_nRunTo);
        break;
    case RunKind::StepOut:
        started = run.Start(RunOptions{StepMode::Debug, -1, true, &StepOutTarget::Reached, &m_stepOut});
        break;
    default: started = run.StartRun(a_nRunTo); break;
    }
    if (!started) {
        // No run thread: nothing will post the stop command, so the window stays stopped.
        SIMIO_CALL(m_plugins.Sound(), SetRunning, 0);
        UninstallProfile();
        if (m_bRecordingRun) m_pHistory->AfterRun();
        m_bRecordingRun = false;
        ShowLiveState(nullptr);
        ShowRunState();
        UpdateFileWatch();
    } else {
        StartLiveUpdate();
    }
    UpdateCommandUI();
}

void CMainFrame::OnRunStopped()
{
    m_machine.GetRunControl().StopRun();
    UninstallProfile();
    // From here on the views show the chip itself again.
    StopLiveUpdate();
    ShowLiveState(nullptr);
    m_pwndLisView->LocatePc();
    ShowRunState();
    UpdateFileWatch();
    RefreshAllViews();
    if (m_machine.GetRunControl().LastRunEnd() == RunEnd::Watchpoint) ShowWatchStop(m_machine.GetRunControl().WatchStop());
    SIMIO_CALL(m_plugins.Sound(), SetRunning, 0);
    // The devices as the stop leaves them are part of the history.
    if (m_bRecordingRun) m_pHistory->AfterRun();
    m_bRecordingRun = false;
    UpdateCommandUI();
}

void CMainFrame::ShowWatchStop(const std::string& a_strLine)
{
    const QString line = QString::fromStdString(a_strLine);
    statusBar()->showMessage(line);
    m_pwndOutput->AppendLine(line);
}

void CMainFrame::ShowRunState()
{
    m_pwndRunState->setText(IsRunning() ? QStringLiteral("Running") : QStringLiteral("Stop"));
}

void CMainFrame::SnapshotDumps()
{
    m_pwndDump0->Snapshot();
    m_pwndDump1->Snapshot();
}

void CMainFrame::ShowCycles()
{
    // The counter is unsigned: past 2^31 cycles it goes on counting up.
    m_pwndCycles->setText(QString::number(m_machine.GetChip().Per.TotalCycles));
}

void CMainFrame::RefreshAllViews()
{
    // The profile's copy first: the listing shows it.
    RedrawProfile();
    // 1. the program counter's line, and the trace view's top
    m_pwndLisView->LocatePc();
    m_pwndLisView->SetTracePc();
    // 2. the listing and the registers invalidated, the memory dumps repainted at once
    m_pwndLisView->Redraw();
    m_pwndRegView->update();
    m_pwndDump0->RepaintNow();
    m_pwndDump1->RepaintNow();
    // 3. the cycle count
    ShowCycles();
    // 4. the I/O register report, while it is shown, is written and reloaded with its
    //    window
    m_pwndIOReg->RefreshIfVisible();
    // 5. the LCD
    SIMIO_CALL(m_plugins.Lcd(), Refresh, SIMIO_REFRESH_NOW);
    // 6. the watch list (with its window) and the stack list
    if (m_pwndWatch != nullptr) m_pwndWatch->RedrawList();
    m_pwndStackCheck->Redraw();
    RedrawCallStack();
}

// ---- the clock letters -------------------------------------------------------------------

void CMainFrame::OnClockStatus(uint32_t a_nClockStatus, void* a_pContext)
{
    auto* self = static_cast<CMainFrame*>(a_pContext);
    self->m_nClockStatus.store(a_nClockStatus, std::memory_order_relaxed);
    PostCommand(self, ID_CLOCK_STATUS_CHANGED);
}

void CMainFrame::OnClockStatusChanged()
{
    PaintClockStatus(m_nClockStatus.load(std::memory_order_relaxed));
}

void CMainFrame::PaintClockStatus(uint32_t a_nClockStatus)
{
    if (m_pwndLetters[0] == nullptr) return;
    const StatusLetterColours colours = StatusLetterColoursOf(a_nClockStatus);
    m_pwndLetters[0]->SetColour(colours.halted);
    m_pwndLetters[1]->SetColour(colours.rc);
    m_pwndLetters[2]->SetColour(colours.crystal);
}

// ---- the file watch and the activation -----------------------------------------------------

bool CMainFrame::IsFileWatchActive() const
{
    return m_pFileWatch->isActive();
}

void CMainFrame::UpdateFileWatch()
{
    const bool wanted = m_pLoader != nullptr && m_bApplicationActive && !m_bInFileWatch && !IsRunning();
    if (!wanted) m_pFileWatch->stop();
    else if (!m_pFileWatch->isActive()) m_pFileWatch->start();
}

void CMainFrame::OnFileWatchTimer()
{
    if (m_pLoader == nullptr || IsRunning()) {
        UpdateFileWatch();
        return;
    }
    // The question waits for the user: no further ticks meanwhile.
    m_pFileWatch->stop();
    m_bInFileWatch = true;
    if (m_pLoader->WatchImageFiles()) m_pHistory->Clear();
    m_bInFileWatch = false;
    UpdateFileWatch();
    UpdateCommandUI();
}

void CMainFrame::OnApplicationStateChanged(Qt::ApplicationState a_state)
{
    const bool active = a_state == Qt::ApplicationActive;
    if (active == m_bApplicationActive) return;
    m_bApplicationActive = active;
    if (active) SIMIO_CALL(m_plugins.Key(), Acquire);
    else SIMIO_CALL(m_plugins.Key(), Unacquire);
    UpdateFileWatch();
}
