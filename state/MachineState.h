// MachineState: the whole simulated machine at an instruction boundary, as bytes — the
// CPU, the cycle counters and peripheral state, the register statistics, the random
// generator of power-on reset, all of chip memory, the program image and each device's
// own saved state — and the way back from those bytes into a running machine.
//
//     MachineSnapshot s = CaptureMachine(chip, &devices);   // no run may be going on
//     ... run on ...
//     RestoreOutcome r = RestoreMachine(s, chip, &devices); // the machine as it was
//
// A restore checks everything before it changes anything: a chip record of another
// layout is refused, and a device that refuses its bytes makes the devices restored
// before it go back to what they were. Devices that cannot save or restore their state
// are listed in the outcome's notices; the rest of the machine is still restored.
//
// A restore works out the peripherals' next event again from the restored fields. Whoever
// keeps derived state outside these records (caches, views) must rebuild it from the chip
// after a restore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chip/Chip.h"
#include "state/DeviceStates.h"

struct MachineSnapshot {
    std::vector<uint8_t> chip;   // CPU, peripheral state, statistics, random generator
    std::vector<uint8_t> memory; // ChipMemory, CHIP_MEMORY_SIZE bytes
    std::vector<uint8_t> image;  // ProgramImage, PROGRAM_IMAGE_SIZE bytes
    std::vector<DeviceState> devices;
};

struct RestoreOutcome {
    bool restored = false;
    std::string error;                // why nothing was changed (restored false)
    std::vector<std::string> notices; // devices whose state could not be restored
};

// a_pDevices may be null: no device states.
MachineSnapshot CaptureMachine(const Chip& a_chip, IDeviceStates* a_pDevices);
RestoreOutcome RestoreMachine(const MachineSnapshot& a_snapshot, Chip& a_chip, IDeviceStates* a_pDevices);

// The chip record (the "chip" bytes of a snapshot) and its way back; false when the
// bytes are not a chip record of this layout.
struct ChipRecord {
    CpuState Cpu;
    PeripheralState Per;
    RegisterStats Stats;
    std::minstd_rand Random;
};
std::vector<uint8_t> EncodeChipRecord(const Chip& a_chip);
bool DecodeChipRecord(const std::vector<uint8_t>& a_bytes, ChipRecord& a_record);

// FNV-1a, 64 bits: the program image's fingerprint and the state file's check value.
uint64_t StateHash(const uint8_t* a_pData, size_t a_nSize, uint64_t a_seed = 0xCBF29CE484222325ull);

// The notice for a device whose state a restore could not bring back.
std::string DeviceNotSavedNotice(const std::string& a_strName, const std::string& a_strAspect);
std::string DeviceNotRestorableNotice(const std::string& a_strName, const std::string& a_strAspect);
