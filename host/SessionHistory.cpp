/*
 * Builds a session's History on plug-in states that are created on first use, and hooks the
 * machine's run control. Every IDeviceStates call made by the history goes through
 * BoundPluginStates. On its first call it makes a PluginStates, whose slot list is taken from the
 * binding at that moment. Slice ends go first to the host's optional callback and then to the
 * history. Resets go straight to the history.
 */
#include "host/SessionHistory.h"

#include "host/PluginStates.h"

namespace {

// The plug-ins' states, looked up when the history first needs them.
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
        // The slot list is fixed here, so a plug-in bound after the history's first call is never
        // listed.
        if (m_pStates == nullptr) m_pStates = std::make_unique<PluginStates>(m_plugins);
        return *m_pStates;
    }
    const PluginBinding& m_plugins;
    mutable std::unique_ptr<PluginStates> m_pStates;
};

} // namespace

// m_pDevices is declared before m_pHistory. It is therefore built before History receives its
// pointer and destroyed after History.
SessionHistory::SessionHistory(Machine& a_machine, const PluginBinding& a_plugins, const HistoryLimits& a_limits,
                               SliceEndedCallback a_alsoSliceEnded, void* a_alsoContext)
    : m_pDevices(std::make_unique<BoundPluginStates>(a_plugins)),
      m_pHistory(std::make_unique<History>(a_machine, m_pDevices.get(), a_limits)),
      m_alsoSliceEnded(a_alsoSliceEnded),
      m_pAlsoContext(a_alsoContext)
{
    RunControl& run = a_machine.GetRunControl();
    // The run control keeps this pointer as the callback context.
    run.SetSliceEndedCallback(&SessionHistory::OnSliceEnded, this);
    run.SetResetCallback(&History::ResetServed, m_pHistory.get());
}

SessionHistory::~SessionHistory() = default;

void SessionHistory::OnSliceEnded(void* a_pContext)
{
    auto* self = static_cast<SessionHistory*>(a_pContext);
    // The host's callback runs before the history records the slice end.
    if (self->m_alsoSliceEnded != nullptr) self->m_alsoSliceEnded(self->m_pAlsoContext);
    History::SliceEnded(self->m_pHistory.get());
}
