// DeviceStates: the device plug-ins' part of a machine state. Each device that can
// saves its state as bytes in a form of its own (its version goes with them); the
// machine state keeps them by the device's name and hands them back on a restore.
//
// The host implements IDeviceStates over the bound plug-ins; tests implement it over
// models. A device without the state exports still works: its state is recorded as
// missing and a restore says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DeviceState {
    std::string name;     // the device's name, e.g. "QV5820"
    bool saved = false;   // false: the device could not save its state
    uint32_t version = 0; // the device's own format version of the bytes
    std::vector<uint8_t> bytes;
};

class IDeviceStates {
public:
    virtual ~IDeviceStates() = default;
    virtual size_t DeviceCount() const = 0;
    virtual std::string DeviceName(size_t a_index) const = 0;
    // What may look or sound different when the state is not restored: "picture", ...
    virtual std::string DeviceAspect(size_t a_index) const = 0;
    // Fills a_state.saved, version and bytes; false when the device cannot save.
    virtual bool Save(size_t a_index, DeviceState& a_state) = 0;
    virtual bool CanRestore(size_t a_index) const = 0;
    // False, with the device unchanged, when it does not take the bytes.
    virtual bool Restore(size_t a_index, const DeviceState& a_state) = 0;
};
