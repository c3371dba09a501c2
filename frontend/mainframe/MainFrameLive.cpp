// CMainFrame: live update. While a run goes with "Live Update" on, about ten times a
// second the views (registers, cycle count, memory dumps, watch and stack lists; the I/O
// register report, dearer to make, at a slower pace) show the copy of the machine that the
// run thread handed over at the end of a slice (ViewSnapshot); they never read the machine
// while the run thread writes it. With it off, or once the run has stopped, they show the
// chip itself, as the refresh after a stop always did; until then they keep the last copy
// (the one taken as the run started, with it off), so that a repaint during the run never
// reads the running machine.
#include <QAction>
#include <QLabel>
#include <QTimer>

#include "cpu/Machine.h"
#include "cpu/ViewSnapshot.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/reports/HtmlIORegWnd.h"
#include "frontend/settings/LiveUpdateSetting.h"
#include "frontend/views/CMemDump.h"
#include "frontend/views/CRegView.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/watch/CWatchView.h"

void CMainFrame::CreateLiveUpdate()
{
    m_pViewSnapshot = std::make_unique<ViewSnapshot>(m_machine.GetChip());
    m_pLiveState = std::make_unique<ViewState>();
    m_pLiveTimer = new QTimer(this);
    m_pLiveTimer->setInterval(LIVE_UPDATE_PERIOD_MS);
    connect(m_pLiveTimer, &QTimer::timeout, this, &CMainFrame::OnLiveUpdateTimer);
    m_bLiveUpdate = LoadLiveUpdateSetting();
}

void CMainFrame::OnViewLiveUpdate()
{
    m_bLiveUpdate = !m_bLiveUpdate;
    SaveLiveUpdateSetting(m_bLiveUpdate);
    if (m_bLiveUpdate && IsRunning()) StartLiveUpdate();
    else if (!m_bLiveUpdate) StopLiveUpdate();
}

void CMainFrame::StartLiveUpdate()
{
    if (!m_bLiveUpdate || m_pLiveTimer->isActive()) return;
    m_pViewSnapshot->Request();
    m_pLiveTimer->start();
}

void CMainFrame::StopLiveUpdate()
{
    // The views keep the last copy until the run has stopped.
    m_pLiveTimer->stop();
}

void CMainFrame::ShowLiveState(const ViewState* a_pState)
{
    m_pwndRegView->ShowLiveState(a_pState);
    m_pwndDump0->ShowLiveState(a_pState);
    m_pwndDump1->ShowLiveState(a_pState);
    m_pwndStackCheck->ShowLiveState(a_pState);
    m_pwndIOReg->ShowLiveState(a_pState);
    if (m_pwndWatch != nullptr) m_pwndWatch->ShowLiveState(a_pState);
}

void CMainFrame::OnLiveUpdateTimer()
{
    if (!IsRunning()) {
        StopLiveUpdate();
        return;
    }
    if (m_pViewSnapshot->Take(*m_pLiveState)) {
        ShowLiveState(m_pLiveState.get());
        m_pwndRegView->update();
        m_pwndDump0->viewport()->update();
        m_pwndDump1->viewport()->update();
        m_pwndCycles->setText(QString::number(m_pLiveState->TotalCycles));
        if (m_pwndStackCheck->isVisible()) m_pwndStackCheck->Redraw();
        m_pwndIOReg->RefreshLiveIfVisible();
        if (m_pwndWatch != nullptr && m_pwndWatch->isVisible()) m_pwndWatch->RedrawList();
    }
    m_pViewSnapshot->Request();
}
