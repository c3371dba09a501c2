// Recording test doubles of every device the chip calls out to: the keyboard, LCD, sound
// and display-controller interfaces and the sound timer and channel objects. They
// implement the real ABI tables of SimIO.h, so a test sees exactly what a plug-in would
// see. Every call (QueryInterface aside) goes into one shared log in call order, as text:
//
//     "Key.PortWritten(1,1,8)"  "Lcd.SetRows(11)"  "Tone0.SetFrequency(3906)"
//     "Dac1.SetLevel(-28,0)"    "Display.Write(48,1,165)"  "Sound.AdvanceCycles(3)"
//
// (numbers in decimal; Call() builds the same text for expectations). A test can look at
// the chip while a device is being called through CallLog::onCall, and can script the
// display controller's answer to Read.
//
//     RecordingDevices devices;
//     devices.Install(*chip);
//     chip->WriteByte(REG_LCD_COM, 0x0A);
//     EXPECT_THAT(devices.log.Of("Lcd."), ElementsAre(Call("Lcd.SetColumns", {64}), ...));
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "chip/Chip.h"
#include "simio/SimIO.h"

// "Name(a,b,c)" with the arguments in decimal.
inline std::string Call(const std::string& a_name, std::initializer_list<long long> a_args = {})
{
    // With no arguments the text is "Name()". Call("Lcd.SetRows", {11}) gives "Lcd.SetRows(11)",
    // and a negative value keeps its sign, as in "Dac1.SetLevel(-28,0)".
    std::string text = a_name + "(";
    bool first = true;
    for (long long v : a_args) {
        if (!first) text += ",";
        text += std::to_string(v);
        first = false;
    }
    return text + ")";
}

// The log is a plain vector of text, so tests compare it with ElementsAre and may clear it between
// steps.
class CallLog {
public:
    std::vector<std::string> calls;
    // Called after each call has been logged, while the device call is in progress.
    std::function<void(const std::string&)> onCall;

    void Add(std::string a_text)
    {
        calls.push_back(std::move(a_text));
        // onCall receives the entry already stored in the log, so a callback sees the log
        // including the current call.
        if (onCall) onCall(calls.back());
    }
    void Clear() { calls.clear(); }
    // The calls whose text begins with prefix ("Lcd.", "Tone0.SetFrequency"), in order.
    std::vector<std::string> Of(const std::string& a_prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, a_prefix.size(), a_prefix) == 0) out.push_back(c);
        return out;
    }
};

// One recording object: the ABI interface first, so the interface pointer is the object.
template <typename Iface>
struct Recorder {
    // iface must stay the first member. RecorderOf and DisplayOf turn the interface pointer back
    // into the enclosing object by casting, which relies on the two addresses being the same.
    Iface iface;
    CallLog* log;
    const char* name;
    SimIOInterfaceId id;

    void Add(const char* a_op, std::initializer_list<long long> a_args = {})
    {
        // The name picks the object, so "Tone1" and "SetFrequency" give "Tone1.SetFrequency(...)".
        log->Add(Call(std::string(name) + "." + a_op, a_args));
    }
};

template <typename Iface>
Recorder<Iface>& RecorderOf(Iface* a_self)
{
    // Valid only for interface pointers that are the iface member of a Recorder<Iface>, as the
    // tables below always receive.
    return *reinterpret_cast<Recorder<Iface>*>(a_self);
}

// Answers the object's own id and the root id with the interface itself.
template <typename Iface>
SimIOBool RecorderQuery(Iface* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    const Recorder<Iface>& r = RecorderOf(a_self);
    // SimIOMakeId(0, 0, 0) is treated as the root id, which every recorder answers.
    const bool known = SimIOSameId(a_iid, r.id) || SimIOSameId(a_iid, SimIOMakeId(0, 0, 0));
    // The out pointer is written only when it is non-null, and it gets nullptr for an unknown id.
    // The return value reports the same outcome.
    if (a_out) *a_out = known ? a_self : nullptr;
    return known;
}

// The entries must follow the field order of the vtable struct. Capture-free lambdas convert to
// the plain function pointers the C tables hold.
inline const ISimIOKeyVtbl kRecordingKeyVtbl = {
    RecorderQuery<ISimIOKey>,
    [](ISimIOKey* s) { RecorderOf(s).Add("Scan"); },
    [](ISimIOKey* s, int32_t reg, int32_t count, int32_t bits) {
        RecorderOf(s).Add("PortWritten", {reg, count, bits});
    },
    [](ISimIOKey* s) { RecorderOf(s).Add("Acquire"); },
    [](ISimIOKey* s) { RecorderOf(s).Add("Unacquire"); },
};

// The setters that return SimIOBool always report success (1), so the chip never sees an LCD
// failure from this double.
inline const ISimIOLcdVtbl kRecordingLcdVtbl = {
    RecorderQuery<ISimIOLcd>,
    [](ISimIOLcd* s, int32_t rows) -> SimIOBool { RecorderOf(s).Add("SetRows", {rows}); return 1; },
    [](ISimIOLcd* s, int32_t columns) -> SimIOBool {
        RecorderOf(s).Add("SetColumns", {columns});
        return 1;
    },
    [](ISimIOLcd* s, uint32_t address, uint32_t control) {
        RecorderOf(s).Add("SetStartAddress", {address, control});
    },
    [](ISimIOLcd* s, int32_t v) { RecorderOf(s).Add("Reserved4", {v}); },
    [](ISimIOLcd* s, SimIOBool on) { RecorderOf(s).Add("SetDisplayOn", {on}); },
    [](ISimIOLcd* s, int32_t reason) -> SimIOBool {
        RecorderOf(s).Add("Refresh", {reason});
        return 1;
    },
    [](ISimIOLcd* s, int32_t v) { RecorderOf(s).Add("Reserved7", {v}); },
    [](ISimIOLcd* s, int32_t v) { RecorderOf(s).Add("Reserved8", {v}); },
    [](ISimIOLcd* s, int32_t index) { RecorderOf(s).Add("SetBacklight", {index}); },
    [](ISimIOLcd* s, int32_t a, int32_t b) -> SimIOBool {
        RecorderOf(s).Add("Init2", {a, b});
        return 1;
    },
    [](ISimIOLcd* s) -> SimIOBool { RecorderOf(s).Add("Init1"); return 1; },
    [](ISimIOLcd* s, int32_t bytes) { RecorderOf(s).Add("SetRowStride", {bytes}); },
    [](ISimIOLcd* s, SimIOBool connected) { RecorderOf(s).Add("SetConnected", {connected}); },
    [](ISimIOLcd* s, const char*) { RecorderOf(s).Add("SetMessage"); },
};

// BindTimer and BindChannel only log and report success. They leave the pointer argument
// untouched, so the chip's timer and channel come from Install, not from these calls.
inline const ISimIOSoundVtbl kRecordingSoundVtbl = {
    RecorderQuery<ISimIOSound>,
    [](ISimIOSound* s, int32_t on) { RecorderOf(s).Add("EnableMain", {on}); },
    [](ISimIOSound* s, int32_t on) { RecorderOf(s).Add("EnableSub", {on}); },
    [](ISimIOSound* s, int32_t bits) { RecorderOf(s).Add("SetPortFunction", {bits}); },
    [](ISimIOSound* s, int32_t running) { RecorderOf(s).Add("SetRunning", {running}); },
    [](ISimIOSound* s, int32_t level) { RecorderOf(s).Add("ResetLevel", {level}); },
    [](ISimIOSound* s, ISimIOSoundTimer**) -> SimIOBool {
        RecorderOf(s).Add("BindTimer");
        return 1;
    },
    [](ISimIOSound* s, ISimIOSoundChannel**, int32_t v) -> SimIOBool {
        RecorderOf(s).Add("BindChannel", {v});
        return 1;
    },
    [](ISimIOSound* s, int32_t v) -> SimIOBool {
        RecorderOf(s).Add("Reserved8", {v});
        return 0;
    },
    [](ISimIOSound* s, int32_t hz) { RecorderOf(s).Add("SetCpuClock", {hz}); },
    [](ISimIOSound* s, int32_t cycles) { RecorderOf(s).Add("AdvanceCycles", {cycles}); },
    [](ISimIOSound* s, int32_t v) { RecorderOf(s).Add("Reserved11", {v}); },
};

inline const ISimIOSoundTimerVtbl kRecordingSoundTimerVtbl = {
    RecorderQuery<ISimIOSoundTimer>,
    [](ISimIOSoundTimer* s, int32_t on) -> SimIOBool {
        RecorderOf(s).Add("Enable", {on});
        return 1;
    },
    [](ISimIOSoundTimer* s, int32_t on) { RecorderOf(s).Add("EnableOutput", {on}); },
    [](ISimIOSoundTimer* s, int32_t hz) { RecorderOf(s).Add("SetFrequency", {hz}); },
    [](ISimIOSoundTimer* s, int32_t level) { RecorderOf(s).Add("SetLevel", {level}); },
    [](ISimIOSoundTimer* s, int32_t v) { RecorderOf(s).Add("Reserved5", {v}); },
    [](ISimIOSoundTimer* s, int32_t v) -> SimIOBool {
        RecorderOf(s).Add("Reserved6", {v});
        return 0;
    },
    [](ISimIOSoundTimer* s, int32_t v) -> SimIOBool {
        RecorderOf(s).Add("Reserved7", {v});
        return 0;
    },
};

inline const ISimIOSoundChannelVtbl kRecordingSoundChannelVtbl = {
    RecorderQuery<ISimIOSoundChannel>,
    [](ISimIOSoundChannel* s, int32_t on) { RecorderOf(s).Add("Enable", {on}); },
    [](ISimIOSoundChannel* s, int32_t level, int32_t zero) {
        RecorderOf(s).Add("SetLevel", {level, zero});
    },
    [](ISimIOSoundChannel* s, int32_t v) { RecorderOf(s).Add("Reserved3", {v}); },
    [](ISimIOSoundChannel* s, int32_t v) -> SimIOBool {
        RecorderOf(s).Add("Reserved4", {v});
        return 0;
    },
    [](ISimIOSoundChannel* s, int32_t v) -> SimIOBool {
        RecorderOf(s).Add("Reserved5", {v});
        return 0;
    },
};

// The display controller; Read answers readAnswer with readStatus (the byte is given only
// when the status is 0).
struct RecordingDisplay {
    Recorder<ISimIODisplay> rec;
    uint8_t readAnswer = 0;
    SimIOStatus readStatus = SIMIO_S_OK;
};

inline RecordingDisplay& DisplayOf(ISimIODisplay* a_self)
{
    return *reinterpret_cast<RecordingDisplay*>(a_self);
}

inline const ISimIODisplayVtbl kRecordingDisplayVtbl = {
    RecorderQuery<ISimIODisplay>,
    [](ISimIODisplay* s, uint32_t address, uint32_t count, uint8_t* out) -> SimIOStatus {
        // The Recorder is the first member of RecordingDisplay, so the same pointer leads to both
        // the log and the scripted answer.
        RecordingDisplay& d = DisplayOf(s);
        d.rec.Add("Read", {address, count});
        // A test makes Read fail by setting readStatus. The byte is then left as it was, and the
        // status is passed back.
        if (d.readStatus == SIMIO_S_OK && out != nullptr) *out = d.readAnswer;
        return d.readStatus;
    },
    [](ISimIODisplay* s, uint32_t address, uint32_t count, const uint8_t* in) -> SimIOStatus {
        // Only the first byte is logged whatever the count, and -1 stands in for a null buffer.
        RecorderOf(s).Add("Write", {address, count, in != nullptr ? in[0] : -1});
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* s, uint32_t a, uint32_t b, uint32_t c, uint32_t d) -> SimIOStatus {
        RecorderOf(s).Add("Reserved3", {a, b, c, d});
        // This entry alone returns SIMIO_E_NOTIMPL; the others report SIMIO_S_OK.
        return SIMIO_E_NOTIMPL;
    },
    [](ISimIODisplay* s, SimIOBool on) -> SimIOStatus {
        RecorderOf(s).Add("SetTimer", {on});
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* s, int32_t v) -> SimIOStatus {
        RecorderOf(s).Add("Reset", {v});
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* s, uint32_t a) -> SimIOStatus {
        RecorderOf(s).Add("Reserved6", {a});
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* s, uint32_t a, uint32_t b) -> SimIOStatus {
        RecorderOf(s).Add("Reserved7", {a, b});
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* s, uint32_t a, uint32_t b) -> SimIOStatus {
        RecorderOf(s).Add("Reserved8", {a, b});
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* s, uint32_t a) -> SimIOStatus {
        RecorderOf(s).Add("Reserved9", {a});
        return SIMIO_S_OK;
    },
};

// All the chip's devices, logging into one CallLog. Not copyable: the objects point at it.
class RecordingDevices {
public:
    // The log is declared first, and every recorder below holds its address.
    CallLog log;
    Recorder<ISimIOKey> key{{&kRecordingKeyVtbl}, &log, "Key", SimIOMakeId(SIMIO_ID_KEY, 2, 0)};
    Recorder<ISimIOLcd> lcd{{&kRecordingLcdVtbl}, &log, "Lcd", SimIOMakeId(SIMIO_ID_LCD, 2, 0)};
    Recorder<ISimIOSound> sound{
        {&kRecordingSoundVtbl}, &log, "Sound", SimIOMakeId(SIMIO_ID_SOUND, 3, 0)};
    RecordingDisplay display{
        {{&kRecordingDisplayVtbl}, &log, "Display", SimIOMakeId(SIMIO_ID_DISPLAY, 1, 0)}};
    // Both tones share one id, and so do the three channels below, so only the logged name tells
    // them apart.
    Recorder<ISimIOSoundTimer> tone[2] = {
        {{&kRecordingSoundTimerVtbl}, &log, "Tone0", SimIOMakeId(SIMIO_ID_SOUND_TIMER, 1, 0)},
        {{&kRecordingSoundTimerVtbl}, &log, "Tone1", SimIOMakeId(SIMIO_ID_SOUND_TIMER, 1, 0)},
    };
    Recorder<ISimIOSoundChannel> dac[3] = {
        {{&kRecordingSoundChannelVtbl}, &log, "Dac0", SimIOMakeId(SIMIO_ID_SOUND_CHANNEL, 1, 0)},
        {{&kRecordingSoundChannelVtbl}, &log, "Dac1", SimIOMakeId(SIMIO_ID_SOUND_CHANNEL, 1, 0)},
        {{&kRecordingSoundChannelVtbl}, &log, "Dac2", SimIOMakeId(SIMIO_ID_SOUND_CHANNEL, 1, 0)},
    };

    RecordingDevices() = default;
    // A copy would still log into the original's CallLog, so copying is disabled.
    RecordingDevices(const RecordingDevices&) = delete;
    RecordingDevices& operator=(const RecordingDevices&) = delete;

    void Install(Chip& a_chip)
    {
        // The chip holds only these interface pointers, so the RecordingDevices object must
        // outlive every chip call that may reach a device.
        a_chip.Devices.Key = &key.iface;
        a_chip.Devices.Lcd = &lcd.iface;
        a_chip.Devices.Sound = &sound.iface;
        a_chip.Devices.Display = &display.rec.iface;
        // The loop bounds match the two tone and three channel recorders declared above.
        for (int i = 0; i < 2; ++i) a_chip.Devices.SoundTimer[i] = &tone[i].iface;
        for (int i = 0; i < 3; ++i) a_chip.Devices.SoundChannel[i] = &dac[i].iface;
    }
};
