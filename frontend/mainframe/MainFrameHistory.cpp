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
#include "host/PluginStates.h"

namespace {

// The plug-ins' states, looked up when the history first needs them: the plug-ins are
// bound after the window is made.
class BoundPluginStates final : public IDeviceStates {
public:
    explicit BoundPluginStates(const PluginBinding& a_plugins) : m_plugins(a_plugins) {}
    size_t DeviceCount() const override { return States().DeviceCount(); }
    std::string DeviceName(size_t a_index) const override { return States().DeviceName(a_index); }
    std::string DeviceAspect(size_t a_index) const override { return States().DeviceAspect(a_index); }
    bool Save(size_t a_index, DeviceState& a_state) override { return States().Save(a_index, a_state); }
    bool CanRestore(size_t a_index) const override { return States().CanRestore(a_index); }
    bool Restore(size_t a_index, const DeviceState& a_state) override { return States().Restore(a_index, a_state); }

private:
    PluginStates& States() const
    {
        if (m_pStates == nullptr) m_pStates = std::make_unique<PluginStates>(m_plugins);
        return *m_pStates;
    }
    const PluginBinding& m_plugins;
    mutable std::unique_ptr<PluginStates> m_pStates;
};

} // namespace

void CMainFrame::CreateHistory()
{
    m_pHistoryDevices = std::make_unique<BoundPluginStates>(m_plugins);
    m_pHistory = std::make_unique<History>(m_machine, m_pHistoryDevices.get(), LoadHistorySetting());
    RunControl& run = m_machine.GetRunControl();
    run.SetSliceEndedCallback(&CMainFrame::OnSliceEnded, this);
    run.SetResetCallback(&History::ResetServed, m_pHistory.get());
}

void CMainFrame::OnSliceEnded(void* a_pContext)
{
    auto* self = static_cast<CMainFrame*>(a_pContext);
    ViewSnapshot::OnSliceEnded(self->m_pViewSnapshot.get());
    History::SliceEnded(self->m_pHistory.get());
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
    const ReverseStop why = m_pHistory->ReverseContinue(m_machine.GetBreakPoints());
    if (why == ReverseStop::Start || why == ReverseStop::None) {
        statusBar()->showMessage(QString::fromUtf8(HISTORY_START_TEXT));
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
