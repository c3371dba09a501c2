// CMainFrame: "Step Back" and "Reverse Run" — the machine as it was at an earlier
// instruction boundary of this session, from the history the debug runs and steps record
// (History). The window tells the history of every run, step, edit and load; after a trip
// back every view, the LCD and the display controller show the earlier machine, and the
// status bar how far back the history reaches.
#include <QLabel>
#include <QStatusBar>

#include "cpu/Machine.h"
#include "cpu/ViewSnapshot.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/settings/HistorySetting.h"
#include "history/History.h"
#include "host/SessionHistory.h"

void CMainFrame::CreateHistory()
{
    m_pSessionHistory = std::make_unique<SessionHistory>(m_machine, m_plugins, LoadHistorySetting(),
                                                         &ViewSnapshot::OnSliceEnded, m_pViewSnapshot.get());
    m_pHistory = &m_pSessionHistory->Get();
}

void CMainFrame::OnStepBack()
{
    SnapshotDumps();
    if (!m_pHistory->StepBack()) statusBar()->showMessage(QString::fromUtf8(HISTORY_START_TEXT));
    ShowTravelled();
}

void CMainFrame::OnReverseRun()
{
    SnapshotDumps();
    // The list's watchpoints stop it too, at the access as a forward run stops there.
    const ReverseStop why = m_pHistory->ReverseContinue(m_machine.GetBreakPoints());
    if (why == ReverseStop::Start || why == ReverseStop::None) {
        statusBar()->showMessage(QString::fromUtf8(HISTORY_START_TEXT));
    } else if (why == ReverseStop::Watchpoint) {
        ShowWatchStop(m_pHistory->WatchStop());
    }
    ShowTravelled();
}

void CMainFrame::ShowTravelled()
{
    // As after loading a state: everything shown comes from the chip.
    const uint32_t status = m_machine.GetChip().Per.ClockStatus;
    m_nClockStatus.store(status, std::memory_order_relaxed);
    PaintClockStatus(status);
    m_pwndLisView->SetTracePc();
    RefreshAllViews();
    UpdateCommandUI();
}

void CMainFrame::ShowHistory()
{
    if (m_pwndHistory == nullptr) return;
    const double seconds = IsRunning() ? 0.0 : m_pHistory->SecondsBack();
    m_pwndHistory->setText(QStringLiteral("History: %1 s back").arg(seconds, 0, 'f', 1));
}
