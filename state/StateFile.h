// StateFile: a machine state on disk.
//
// Layout (numbers little-endian):
//
//     "TEVRSTAT"                 magic, 8 bytes
//     u32  format version        STATE_FORMAT_VERSION
//     text Tevrin version        u32 length and the bytes, e.g. "1.11"
//     u64  image fingerprint     StateHash of the program image the state was saved with
//     u32  section count
//     sections                   4-byte tag, u32 length, the bytes:
//        "CHIP"  the chip record (MachineState.h)
//        "MEMO"  chip memory
//        "IMAG"  the program image
//        "DEVS"  u32 count, then per device: text name, u8 saved, u32 version, text bytes
//     u64  check value           StateHash of every byte before it
//
// A file is written whole to a temporary file and renamed over the old one. Reading
// refuses, with a message and nothing changed, a file that is not a state file, one of
// another format version, a truncated or altered one, and one saved with other program
// images than the machine holds (another firmware).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chip/Chip.h"
#include "state/MachineState.h"
#include "utility/INotifier.h"

inline constexpr char STATE_FILE_MAGIC[8] = {'T', 'E', 'V', 'R', 'S', 'T', 'A', 'T'};
inline constexpr uint32_t STATE_FORMAT_VERSION = 1;

// The file's bytes.
std::string EncodeStateFile(const MachineSnapshot& a_snapshot);
// False, with a_strError set, when the bytes are refused; a_strName names the file in
// the message.
bool DecodeStateFile(std::string_view a_bytes, const std::string& a_strName, MachineSnapshot& a_snapshot,
                     std::string& a_strError);

// Captures the machine and writes it to a_strPath; false with a_strError set when the
// file cannot be written (the old file, if any, is then untouched).
bool SaveStateFile(const std::string& a_strPath, const Chip& a_chip, IDeviceStates* a_pDevices,
                   std::string& a_strError);
// Reads a_strPath and restores the machine from it. Refused (restored false, error set,
// nothing changed) when the file is refused or saved with other program images.
RestoreOutcome LoadStateFile(const std::string& a_strPath, Chip& a_chip, IDeviceStates* a_pDevices);

// The two above for a user: a failure shows as an error box ("Error"); the devices whose
// state a load could not restore show in one warning box ("Warning"), each named once.
// True when the file was written / the machine restored.
bool SaveStateFileAndTell(const std::string& a_strPath, const Chip& a_chip, IDeviceStates* a_pDevices,
                          INotifier& a_notifier);
bool LoadStateFileAndTell(const std::string& a_strPath, Chip& a_chip, IDeviceStates* a_pDevices,
                          INotifier& a_notifier);
