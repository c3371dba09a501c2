/*
 * Turns a MachineSnapshot into the state file's bytes and back, and connects that to the disk and
 * to the user. Saving runs CaptureMachine, then EncodeStateFile, then an AtomicFile replace.
 * Loading runs an AtomicFile read, then DecodeStateFile, then compares the saved program image
 * with the chip's, then calls RestoreMachine. Decoding builds its result in a local snapshot and
 * hands it out only after every check has passed, so a refused file leaves the caller's snapshot
 * untouched. The two Tell functions turn outcomes into notifier boxes.
 */
#include "state/StateFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "utility/ByteStream.h"

#ifndef TEVRIN_VERSION_TEXT
#define TEVRIN_VERSION_TEXT "unknown"
#endif

namespace {

constexpr char TAG_CHIP[4] = {'C', 'H', 'I', 'P'};
constexpr char TAG_MEMORY[4] = {'M', 'E', 'M', 'O'};
constexpr char TAG_IMAGE[4] = {'I', 'M', 'A', 'G'};
constexpr char TAG_DEVICES[4] = {'D', 'E', 'V', 'S'};
constexpr size_t CHECK_SIZE = 8;

// Writes one section as the tag, the byte count as a u32, then the bytes, so a reader can skip any
// section by its count without knowing its tag.
void PutSection(ByteWriter& a_out, const char (&a_tag)[4], const uint8_t* a_pData, size_t a_nSize)
{
    a_out.PutBytes(a_tag, 4);
    a_out.Put<uint32_t>(uint32_t(a_nSize));
    a_out.PutBytes(a_pData, a_nSize);
}

std::vector<uint8_t> EncodeDevices(const std::vector<DeviceState>& a_devices)
{
    ByteWriter out;
    out.Put<uint32_t>(uint32_t(a_devices.size()));
    for (const DeviceState& d : a_devices) {
        out.PutText(d.name);
        out.Put<bool>(d.saved);
        out.Put<uint32_t>(d.version);
        out.Put<uint32_t>(uint32_t(d.bytes.size()));
        out.PutBytes(d.bytes.data(), d.bytes.size());
    }
    return std::move(out.Bytes());
}

bool DecodeDevices(const uint8_t* a_pData, size_t a_nSize, std::vector<DeviceState>& a_devices)
{
    ByteReader in(a_pData, a_nSize);
    // The floor of 13 bytes is a device with an empty name: the u32 text length, the saved byte,
    // the u32 version and the u32 byte count. For example, 40 bytes left after the count allow at
    // most 3 devices.
    const uint32_t count = in.Get<uint32_t>();
    // Each device takes at least 13 bytes: a count beyond that is not a device list.
    if (count > in.Left() / 13) return false;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        DeviceState d;
        d.name = in.GetText();
        d.saved = in.Get<bool>();
        d.version = in.Get<uint32_t>();
        const uint32_t size = in.Get<uint32_t>();
        // When the byte count runs past the body, Skip yields null and the device keeps no bytes;
        // the result then rests on in.Done().
        if (const uint8_t* bytes = in.Skip(size)) d.bytes.assign(bytes, bytes + size);
        a_devices.push_back(std::move(d));
    }
    return in.Done();
}

bool SameTag(const uint8_t* a_pTag, const char (&a_tag)[4])
{
    return std::memcmp(a_pTag, a_tag, 4) == 0;
}

} // namespace

// Writes the header, then the four sections in the fixed order CHIP, MEMO, IMAG, DEVS, then the
// check value, so the section count is always 4.
std::string EncodeStateFile(const MachineSnapshot& a_snapshot)
{
    ByteWriter out;
    out.PutBytes(STATE_FILE_MAGIC, sizeof STATE_FILE_MAGIC);
    out.Put<uint32_t>(STATE_FORMAT_VERSION);
    out.PutText(TEVRIN_VERSION_TEXT);
    out.Put<uint64_t>(StateHash(a_snapshot.image.data(), a_snapshot.image.size()));
    out.Put<uint32_t>(4);
    PutSection(out, TAG_CHIP, a_snapshot.chip.data(), a_snapshot.chip.size());
    PutSection(out, TAG_MEMORY, a_snapshot.memory.data(), a_snapshot.memory.size());
    PutSection(out, TAG_IMAGE, a_snapshot.image.data(), a_snapshot.image.size());
    const std::vector<uint8_t> devices = EncodeDevices(a_snapshot.devices);
    PutSection(out, TAG_DEVICES, devices.data(), devices.size());
    // The check value hashes everything written so far, magic included; the decoder recomputes it
    // over the same span, ending where its section loop stopped.
    out.Put<uint64_t>(StateHash(out.Data(), out.Size()));
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

bool DecodeStateFile(std::string_view a_bytes, const std::string& a_strName, MachineSnapshot& a_snapshot,
                     std::string& a_strError)
{
    const auto* data = reinterpret_cast<const uint8_t*>(a_bytes.data());
    const std::string cutShort = "The state file " + a_strName + " is cut short.";
    const std::string damaged = "The state file " + a_strName + " is damaged: it was changed after it was saved.";

    // Only as many magic bytes as the file holds are compared, so a prefix of the magic passes
    // here and is refused as cut short below. A 4-byte file TEVR matches and then fails reading
    // the format. An empty file compares nothing and is caught by the empty test.
    const size_t magicPart = std::min(a_bytes.size(), sizeof STATE_FILE_MAGIC);
    if (std::memcmp(data, STATE_FILE_MAGIC, magicPart) != 0 || a_bytes.empty()) {
        a_strError = a_strName + " is not a Tevrin state file.";
        return false;
    }
    ByteReader in(data, a_bytes.size());
    in.Skip(sizeof STATE_FILE_MAGIC);
    const uint32_t format = in.Get<uint32_t>();
    // The saver's version text is read before the format check so that the refusal can name it; a
    // short read of either counts as cut short.
    const std::string version = in.GetText();
    if (!in.Ok()) {
        a_strError = cutShort;
        return false;
    }
    if (format != STATE_FORMAT_VERSION) {
        a_strError = "The state file " + a_strName + " was saved by Tevrin " + version + " in state format " +
                     std::to_string(format) + "; this Tevrin reads state format " +
                     std::to_string(STATE_FORMAT_VERSION) + " only.";
        return false;
    }
    const uint64_t fingerprint = in.Get<uint64_t>();
    const uint32_t sections = in.Get<uint32_t>();
    MachineSnapshot s;
    bool devicesOk = true;
    // A section whose body runs past the end stops the loop, the check value read then fails, and
    // the file counts as cut short. A repeated CHIP, MEMO or IMAG tag replaces the earlier body.
    for (uint32_t i = 0; i < sections && in.Ok(); ++i) {
        const uint8_t* tag = in.Skip(4);
        const uint32_t size = in.Get<uint32_t>();
        const uint8_t* body = in.Skip(size);
        if (body == nullptr) break;
        if (SameTag(tag, TAG_CHIP)) {
            s.chip.assign(body, body + size);
        } else if (SameTag(tag, TAG_MEMORY)) {
            s.memory.assign(body, body + size);
        } else if (SameTag(tag, TAG_IMAGE)) {
            s.image.assign(body, body + size);
        } else if (SameTag(tag, TAG_DEVICES)) {
            devicesOk = DecodeDevices(body, size, s.devices);
        }
        // Sections of other tags are skipped: a later Tevrin may add some.
    }
    const size_t checked = in.Position();
    const uint64_t check = in.Get<uint64_t>();
    if (!in.Ok()) {
        a_strError = cutShort;
        return false;
    }
    // With the whole file read, each of these counts as damage: bytes after the check value, a
    // hash mismatch, a bad device list, a memory or image section of the wrong size, or an image
    // whose hash is not the header's fingerprint. Checking the image size here means the
    // comparison in LoadStateFile reads PROGRAM_IMAGE_SIZE bytes that exist.
    if (in.Left() != 0 || check != StateHash(data, checked) || !devicesOk ||
        s.memory.size() != CHIP_MEMORY_SIZE || s.image.size() != PROGRAM_IMAGE_SIZE ||
        fingerprint != StateHash(s.image.data(), s.image.size())) {
        a_strError = damaged;
        return false;
    }
    ChipRecord record;
    // The chip record is decoded only to test that this build reads its layout; the decoded record
    // is not kept.
    if (!DecodeChipRecord(s.chip, record)) {
        a_strError = "The state file " + a_strName + " was saved by Tevrin " + version +
                     " with a chip record this Tevrin does not read.";
        return false;
    }
    a_snapshot = std::move(s);
    return true;
}

bool SaveStateFile(const std::string& a_strPath, const Chip& a_chip, IDeviceStates* a_pDevices,
                   std::string& a_strError)
{
    const std::string bytes = EncodeStateFile(CaptureMachine(a_chip, a_pDevices));
    if (AtomicFile(a_strPath).Replace(bytes) != 0) {
        a_strError = "Can't write the state file " + a_strPath + ".";
        return false;
    }
    return true;
}

RestoreOutcome LoadStateFile(const std::string& a_strPath, Chip& a_chip, IDeviceStates* a_pDevices)
{
    RestoreOutcome outcome;
    std::string bytes;
    const int32_t status = AtomicFile(a_strPath).Read(bytes);
    // A read that answers EFBIG is reported as not a state file rather than as a read failure.
    if (status == EFBIG) {
        outcome.error = a_strPath + " is not a Tevrin state file.";
        return outcome;
    }
    if (status != 0) {
        outcome.error = "Can't read the state file " + a_strPath + ".";
        return outcome;
    }
    MachineSnapshot snapshot;
    if (!DecodeStateFile(bytes, a_strPath, snapshot, outcome.error)) return outcome;
    // The image already has PROGRAM_IMAGE_SIZE bytes, as decoding required. Any byte that differs
    // from the chip's loaded images refuses the file before RestoreMachine can change anything.
    if (std::memcmp(snapshot.image.data(), a_chip.ProgramImage, PROGRAM_IMAGE_SIZE) != 0) {
        outcome.error = "The state file " + a_strPath +
                        " belongs to another firmware: it was saved with other program images than the "
                        "loaded project's.";
        return outcome;
    }
    return RestoreMachine(snapshot, a_chip, a_pDevices);
}

bool SaveStateFileAndTell(const std::string& a_strPath, const Chip& a_chip, IDeviceStates* a_pDevices,
                          INotifier& a_notifier)
{
    std::string error;
    if (SaveStateFile(a_strPath, a_chip, a_pDevices, error)) return true;
    ShowError(a_notifier, error);
    return false;
}

bool LoadStateFileAndTell(const std::string& a_strPath, Chip& a_chip, IDeviceStates* a_pDevices,
                          INotifier& a_notifier)
{
    const RestoreOutcome outcome = LoadStateFile(a_strPath, a_chip, a_pDevices);
    if (!outcome.restored) {
        ShowError(a_notifier, outcome.error);
        return false;
    }
    if (!outcome.notices.empty()) {
        std::string text;
        // All notices go into one box, one per line: notices a and b give the text a, newline, b.
        for (const std::string& notice : outcome.notices) text += (text.empty() ? "" : "\n") + notice;
        a_notifier.Show(text, "Warning", NotifyIcon::Warning, NotifyButtons::Ok);
    }
    return true;
}
