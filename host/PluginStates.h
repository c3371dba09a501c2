// PluginStates: the bound device plug-ins as the machine state sees them (IDeviceStates),
// through their optional SimIOSaveState and SimIORestoreState exports.
//
// Every slot that holds a device object takes part, in load order, under the name the
// user knows it by ("LCD", "keyboard", "QV5820", "sound"); a sound slot served by the null
// device does not. A plug-in without the exports is still listed: its state is recorded
// as missing and a restore says so.
#pragma once

#include <vector>

#include "host/PluginBinding.h"
#include "state/DeviceStates.h"

class PluginStates final : public IDeviceStates {
public:
    explicit PluginStates(const PluginBinding& a_plugins);

    size_t DeviceCount() const override { return m_slots.size(); }
    std::string DeviceName(size_t a_index) const override;
    std::string DeviceAspect(size_t a_index) const override;
    bool Save(size_t a_index, DeviceState& a_state) override;
    bool CanRestore(size_t a_index) const override;
    bool Restore(size_t a_index, const DeviceState& a_state) override;

private:
    const IOApiClassLibLoad& Library(size_t a_index) const { return m_plugins.Library(m_slots[a_index]); }

    const PluginBinding& m_plugins;
    std::vector<PluginSlot> m_slots;
    std::vector<uint8_t> m_buffer; // kept between saves: a device's state seldom grows
};
