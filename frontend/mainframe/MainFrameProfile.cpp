// CMainFrame: the cycle profile — its window, the listing's cycle column, and when the run
// control counts into it.
#include "cpu/Machine.h"
#include "debug/CycleProfile.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/listing/ListingModel.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/settings/CycleColumnSetting.h"
#include "frontend/views/CProfileWnd.h"
#include "project/ProjectLoader.h"

void CMainFrame::CreateProfile()
{
    m_pProfile = std::make_unique<CycleProfile>();
    m_pProfileShown = std::make_unique<CycleProfile>();
    m_bCycleColumn = LoadCycleColumnSetting();
    m_pwndLisView->ListView()->Model()->SetCycleCounts(m_bCycleColumn ? m_pProfileShown.get() : nullptr);
}

void CMainFrame::InstallProfile()
{
    const bool seen = m_bCycleColumn || (m_pwndProfile != nullptr && m_pwndProfile->isVisible());
    m_machine.GetRunControl().SetProfile(seen ? m_pProfile.get() : nullptr);
}

void CMainFrame::UninstallProfile()
{
    m_machine.GetRunControl().SetProfile(nullptr);
}

void CMainFrame::OnViewProfile()
{
    if (m_pwndProfile == nullptr) {
        m_pwndProfile = new CProfileWnd(
            *m_pProfile,
            [this]() -> const std::map<std::string, int32_t>& {
                static const std::map<std::string, int32_t> none;
                return m_pLoader != nullptr ? m_pLoader->Symbols().Symbols() : none;
            },
            this);
        connect(m_pwndProfile, &CProfileWnd::symbolActivated, this,
                [this](uint16_t a_nAddress) { m_pwndLisView->ListView()->ShowAddress(a_nAddress); });
        connect(m_pwndProfile, &CProfileWnd::profileReset, this, [this]() {
            m_pProfileShown->Reset();
            m_pwndLisView->Redraw();
        });
    }
    if (m_pwndProfile->isVisible()) {
        m_pwndProfile->hide();
        return;
    }
    m_pwndProfile->SetStopped(!IsRunning());
    if (!IsRunning()) m_pwndProfile->Redraw();
    m_pwndProfile->show();
    m_pwndProfile->raise();
}

void CMainFrame::OnViewCycleColumn()
{
    m_bCycleColumn = !m_bCycleColumn;
    SaveCycleColumnSetting(m_bCycleColumn);
    // The run thread writes the counts: the copy is taken only while stopped.
    if (!IsRunning()) m_pProfileShown->CopyFrom(*m_pProfile);
    m_pwndLisView->ListView()->Model()->SetCycleCounts(m_bCycleColumn ? m_pProfileShown.get() : nullptr);
    m_pwndLisView->Redraw();
}

void CMainFrame::RedrawProfile()
{
    if (IsRunning()) return;
    if (m_bCycleColumn) m_pProfileShown->CopyFrom(*m_pProfile);
    if (m_pwndProfile != nullptr && m_pwndProfile->isVisible()) m_pwndProfile->Redraw();
}

void CMainFrame::ResetProfile()
{
    if (IsRunning()) return;
    m_pProfile->Reset();
    m_pProfileShown->Reset();
    if (m_pwndProfile != nullptr && m_pwndProfile->isVisible()) m_pwndProfile->Redraw();
}
