/*
 * Turns a chip and its devices into a MachineSnapshot and back. The chip record is written and
 * read with the same ChipFields visitors. Its byte layout is therefore the visitors' field order,
 * then the per-register statistics, then the random generator as text. RestoreMachine checks the
 * snapshot and restores the devices, rolling them back when one refuses, before it touches the
 * chip. StateHash is a separate FNV-1a fingerprint over any bytes.
 */
#include "state/MachineState.h"

#include <cstring>
#include <sstream>
#include <type_traits>

#include "state/ChipFields.h"
#include "utility/ByteStream.h"

namespace {

template <typename T>
void PutField(ByteWriter& a_out, const T& a_field)
{
    // Arrays go as raw bytes of their whole size and scalars through the typed Put, so GetField
    // reads back exactly what PutField wrote.
    if constexpr (std::is_array_v<T>) {
        a_out.PutBytes(a_field, sizeof a_field);
    } else {
        a_out.Put(a_field);
    }
}

template <typename T>
void GetField(ByteReader& a_in, T& a_field)
{
    if constexpr (std::is_array_v<T>) {
        a_in.GetBytes(a_field, sizeof a_field);
    } else {
        a_field = a_in.Get<T>();
    }
}

std::string RandomText(const std::minstd_rand& a_random)
{
    // Streaming a std::minstd_rand writes its full state as text. Reading it back with operator>>
    // gives an equal generator.
    std::ostringstream out;
    out << a_random;
    return out.str();
}

// Restores devices in order; when one refuses, the ones before it get their backups.
bool RestoreDevices(const MachineSnapshot& a_snapshot, IDeviceStates& a_devices, RestoreOutcome& a_outcome)
{
    std::vector<std::pair<size_t, DeviceState>> backups;
    // Walks the bound devices, not the snapshot's list, so snapshot entries with no bound device
    // of that name are ignored.
    for (size_t i = 0; i < a_devices.DeviceCount(); ++i) {
        const std::string name = a_devices.DeviceName(i);
        const DeviceState* saved = nullptr;
        // With duplicate names, the last matching entry wins.
        for (const DeviceState& state : a_snapshot.devices) {
            if (state.name == name) saved = &state;
        }
        // Missing or unsaved state only adds a notice; the device keeps its current state and the
        // restore goes on.
        if (saved == nullptr || !saved->saved) {
            a_outcome.notices.push_back(DeviceNotSavedNotice(name, a_devices.DeviceAspect(i)));
            continue;
        }
        if (!a_devices.CanRestore(i)) {
            a_outcome.notices.push_back(DeviceNotRestorableNotice(name, a_devices.DeviceAspect(i)));
            continue;
        }
        DeviceState backup;
        // The device's present state is saved before it is overwritten, so it can be put back if a
        // later device refuses.
        const bool backedUp = a_devices.Save(i, backup);
        if (!a_devices.Restore(i, *saved)) {
            // Rolls back in reverse order. The refusing device itself is not touched, since a
            // refused Restore leaves it unchanged. Devices whose backup failed stay restored.
            for (auto it = backups.rbegin(); it != backups.rend(); ++it) a_devices.Restore(it->first, it->second);
            a_outcome.error = "The " + name + " device does not take the saved state (its form " +
                              std::to_string(saved->version) + "); nothing was changed.";
            return false;
        }
        // A backup is pushed only after a successful restore, so the rollback never covers the
        // refusing device.
        if (backedUp) backups.emplace_back(i, std::move(backup));
    }
    return true;
}

} // namespace

uint64_t StateHash(const uint8_t* a_pData, size_t a_nSize, uint64_t a_seed)
{
    // Each byte is XORed in, then multiplied by the 64-bit FNV prime, wrapping modulo 2^64. An
    // empty input returns a_seed, and passing a previous result as a_seed continues the hash over
    // another buffer.
    uint64_t h = a_seed;
    for (size_t i = 0; i < a_nSize; ++i) {
        h ^= a_pData[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string DeviceNotSavedNotice(const std::string& a_strName, const std::string& a_strAspect)
{
    return "The " + a_strName + " device cannot save its state; its " + a_strAspect +
           " may differ after a restore.";
}

std::string DeviceNotRestorableNotice(const std::string& a_strName, const std::string& a_strAspect)
{
    return "The " + a_strName + " device cannot restore its state; its " + a_strAspect +
           " may differ after a restore.";
}

std::vector<uint8_t> EncodeChipRecord(const Chip& a_chip)
{
    ByteWriter out;
    VisitCpuFields(a_chip.Cpu, [&](const char*, const auto& f) { PutField(out, f); });
    VisitPeripheralFields(a_chip.Per, [&](const char*, const auto& f) { PutField(out, f); });
    // After the fields, each statistics register adds a bool (written) and a uint32 write count.
    for (uint32_t r = 0; r < STAT_REGISTER_COUNT; ++r) {
        out.Put<bool>(a_chip.Stats.IsWritten(r));
        out.Put<uint32_t>(a_chip.Stats.WriteCounts()[r]);
    }
    out.PutText(RandomText(a_chip.Random));
    return std::move(out.Bytes());
}

bool DecodeChipRecord(const std::vector<uint8_t>& a_bytes, ChipRecord& a_record)
{
    ByteReader in(a_bytes.data(), a_bytes.size());
    VisitCpuFields(a_record.Cpu, [&](const char*, auto& f) { GetField(in, f); });
    VisitPeripheralFields(a_record.Per, [&](const char*, auto& f) { GetField(in, f); });
    for (uint32_t r = 0; r < STAT_REGISTER_COUNT; ++r) {
        // Read into a local first, because two Gets inside one call would run in an unspecified
        // order.
        const bool written = in.Get<bool>();
        a_record.Stats.Restore(r, written, in.Get<uint32_t>());
    }
    std::istringstream randomText(in.GetText());
    randomText >> a_record.Random;
    // Success needs the reader's Done check and a random text that parsed; anything else means the
    // bytes are not a record of this layout.
    return in.Done() && !randomText.fail();
}

MachineSnapshot CaptureMachine(const Chip& a_chip, IDeviceStates* a_pDevices)
{
    MachineSnapshot s;
    s.chip = EncodeChipRecord(a_chip);
    s.memory.assign(a_chip.ChipMemory, a_chip.ChipMemory + CHIP_MEMORY_SIZE);
    s.image.assign(a_chip.ProgramImage, a_chip.ProgramImage + PROGRAM_IMAGE_SIZE);
    if (a_pDevices != nullptr) {
        for (size_t i = 0; i < a_pDevices->DeviceCount(); ++i) {
            DeviceState state;
            // saved comes from Save's result. On failure, version and bytes are cleared so that a
            // failed save leaves no partial data in the snapshot.
            state.saved = a_pDevices->Save(i, state);
            if (!state.saved) {
                state.version = 0;
                state.bytes.clear();
            }
            // The name is set after Save, so the host's name is what a restore matches by.
            state.name = a_pDevices->DeviceName(i);
            s.devices.push_back(std::move(state));
        }
    }
    return s;
}

RestoreOutcome RestoreMachine(const MachineSnapshot& a_snapshot, Chip& a_chip, IDeviceStates* a_pDevices)
{
    RestoreOutcome outcome;
    // Decoded aside first: a chip record that does not fit changes nothing.
    ChipRecord record;
    // Memory and image must have exactly their fixed sizes, because the memcpy calls below copy
    // those counts.
    if (a_snapshot.memory.size() != CHIP_MEMORY_SIZE || a_snapshot.image.size() != PROGRAM_IMAGE_SIZE ||
        !DecodeChipRecord(a_snapshot.chip, record)) {
        outcome.error = "The saved machine state does not fit this machine; nothing was changed.";
        return outcome;
    }
    // Devices go before the chip. A device refusal returns here with the chip untouched and the
    // earlier devices rolled back, and the notices gathered so far stay in the outcome.
    if (a_pDevices != nullptr && !RestoreDevices(a_snapshot, *a_pDevices, outcome)) return outcome;

    a_chip.Cpu = record.Cpu;
    a_chip.Per = record.Per;
    a_chip.Stats = record.Stats;
    a_chip.Random = record.Random;
    std::memcpy(a_chip.ChipMemory, a_snapshot.memory.data(), CHIP_MEMORY_SIZE);
    std::memcpy(a_chip.ProgramImage, a_snapshot.image.data(), PROGRAM_IMAGE_SIZE);
    // The time to the sources' next event is derived from the record, never trusted from it.
    a_chip.SchedulePeripherals();
    outcome.restored = true;
    return outcome;
}
