// Devices for the machine state tests: each keeps a few bytes as its state; one may
// lack the state exports, one may refuse what it is given.
#pragma once

#include <string>
#include <vector>

#include "state/DeviceStates.h"

struct FakeDevice {
    std::string name;
    std::string aspect = "picture";
    bool canSave = true;
    bool canRestore = true;
    bool refuses = false; // Restore answers false
    uint32_t version = 3;
    std::vector<uint8_t> state;
    int restores = 0;
};

class FakeDevices : public IDeviceStates {
public:
    std::vector<FakeDevice> devices;

    size_t DeviceCount() const override { return devices.size(); }
    std::string DeviceName(size_t a_i) const override { return devices[a_i].name; }
    std::string DeviceAspect(size_t a_i) const override { return devices[a_i].aspect; }
    bool Save(size_t a_i, DeviceState& a_state) override
    {
        const FakeDevice& d = devices[a_i];
        if (!d.canSave) return false;
        a_state.version = d.version;
        a_state.bytes = d.state;
        return true;
    }
    bool CanRestore(size_t a_i) const override { return devices[a_i].canRestore; }
    bool Restore(size_t a_i, const DeviceState& a_state) override
    {
        FakeDevice& d = devices[a_i];
        if (d.refuses || a_state.version != d.version) return false;
        d.state = a_state.bytes;
        ++d.restores;
        return true;
    }
};
