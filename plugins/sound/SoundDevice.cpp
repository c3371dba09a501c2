/*
 * Exposes one SoundDevice to the host through C-style vtables. Each interface struct pairs its
 * vtable with the owning device and an index, and the lambdas below recover them through FaceOf
 * and forward to the device or its SoundSynth. Write takes rendered samples and feeds the playback
 * ring when an output opened, and the WAV file while recording. Render is called first when
 * running stops or starts, when a project loads, and at teardown, so samples already due reach
 * their current destination.
 */
#include "plugins/sound/SoundDevice.h"

#include "plugins/sound/model/SoundMessages.h"
#include "plugins/sound/model/SoundSection.h"
#include "utility/DeviceStateExport.h"

namespace {

// The face found by FaceOf carries the owning device and the tone or DAC index.
template <typename Interface>
SoundDevice& DeviceOf(Interface* a_pInterface)
{
    return *FaceOf(a_pInterface).device;
}

template <typename Interface>
SoundSynth& SynthOf(Interface* a_pInterface)
{
    return DeviceOf(a_pInterface).Synth();
}

template <typename Interface>
int IndexOf(Interface* a_pInterface)
{
    return FaceOf(a_pInterface).index;
}

template <typename Interface>
SimIOBool QueryDevice(Interface* a_pSelf, SimIOInterfaceId a_iid, void** a_out)
{
    return DeviceOf(a_pSelf).QueryInterface(a_iid, a_out);
}

// The tone and DAC objects answer for their own kind only, as the host's objects do.
template <typename Interface, uint32_t Id>
SimIOBool QueryOwnKind(Interface* a_pSelf, SimIOInterfaceId a_iid, void** a_out)
{
    // Only this kind's id at version 1.0 or the root id is accepted; anything else yields null and
    // false. a_out is written only when non-null.
    const bool known = SimIOSameId(a_iid, SimIOMakeId(Id, 1, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0));
    if (a_out != nullptr) *a_out = known ? a_pSelf : nullptr;
    return known;
}

// Fills vtable entries the device takes no action on.
template <typename Interface, typename... Args>
void Ignore(Interface*, Args...)
{
}

// Fills vtable entries that report failure (0) with no effect.
template <typename Interface, typename... Args>
SimIOBool ReturnFalse(Interface*, Args...)
{
    return 0;
}

const ISimIOSoundVtbl kSound = {
    QueryDevice<ISimIOSound>,
    [](ISimIOSound* a_self, int32_t a_on) { SynthOf(a_self).EnableMain(a_on != 0); },
    [](ISimIOSound* a_self, int32_t a_on) { SynthOf(a_self).EnableSub(a_on != 0); },
    Ignore<ISimIOSound, int32_t>, // port A output functions: the pins are not modelled
    [](ISimIOSound* a_self, int32_t a_running) { DeviceOf(a_self).SetRunning(a_running != 0); },
    [](ISimIOSound* a_self, int32_t a_level) { SynthOf(a_self).SetVolume(a_level); },
    [](ISimIOSound* a_self, ISimIOSoundTimer** a_slot) -> SimIOBool { return DeviceOf(a_self).BindTimer(a_slot); },
    [](ISimIOSound* a_self, ISimIOSoundChannel** a_slot, int32_t) -> SimIOBool {
        // The trailing int argument is not used.
        return DeviceOf(a_self).BindChannel(a_slot);
    },
    ReturnFalse<ISimIOSound, int32_t>,
    [](ISimIOSound* a_self, int32_t a_hz) { SynthOf(a_self).SetCpuClock(a_hz); },
    [](ISimIOSound* a_self, int32_t a_cycles) { DeviceOf(a_self).Advance(a_cycles); },
    Ignore<ISimIOSound, int32_t>,
};

const ISimIOConfigVtbl kConfig = {
    QueryDevice<ISimIOConfig>,
    [](ISimIOConfig* a_self, const char* a_zPath) -> SimIOBool { return DeviceOf(a_self).LoadConfig(a_zPath); },
    // Any chip: the device only hears what the register logic sends it.
    [](ISimIOConfig*, const char*) -> SimIOBool { return 1; },
};

const ISimIOSoundTimerVtbl kTone = {
    QueryOwnKind<ISimIOSoundTimer, SIMIO_ID_SOUND_TIMER>,
    [](ISimIOSoundTimer* a_self, int32_t a_on) -> SimIOBool {
        // Always reports success after switching the tone.
        SynthOf(a_self).EnableTone(IndexOf(a_self), a_on != 0);
        return 1;
    },
    [](ISimIOSoundTimer* a_self, int32_t a_on) { SynthOf(a_self).EnableToneOutput(IndexOf(a_self), a_on != 0); },
    [](ISimIOSoundTimer* a_self, int32_t a_hz) { SynthOf(a_self).SetToneFrequency(IndexOf(a_self), a_hz); },
    [](ISimIOSoundTimer* a_self, int32_t a_level) { SynthOf(a_self).SetToneLevel(IndexOf(a_self), a_level); },
    Ignore<ISimIOSoundTimer, int32_t>,
    ReturnFalse<ISimIOSoundTimer, int32_t>,
    ReturnFalse<ISimIOSoundTimer, int32_t>,
};

const ISimIOSoundChannelVtbl kDac = {
    QueryOwnKind<ISimIOSoundChannel, SIMIO_ID_SOUND_CHANNEL>,
    [](ISimIOSoundChannel* a_self, int32_t a_on) { SynthOf(a_self).EnableDac(IndexOf(a_self), a_on != 0); },
    [](ISimIOSoundChannel* a_self, int32_t a_level, int32_t) { SynthOf(a_self).SetDacLevel(IndexOf(a_self), a_level); },
    Ignore<ISimIOSoundChannel, int32_t>,
    ReturnFalse<ISimIOSoundChannel, int32_t>,
    ReturnFalse<ISimIOSoundChannel, int32_t>,
};

} // namespace

// Each face points back to this device; the tones carry indexes 0 and 1 and the DACs 0 to 2, which
// pick the synth's tone or DAC. Playback is on only if an output was given and opened the ring at
// the synth's sample rate.
SoundDevice::SoundDevice(ISimIOLog* a_pLog, std::unique_ptr<IAudioOutput> a_pOutput)
    : m_sound{{&kSound}, this, 0},
      m_config{{&kConfig}, this, 0},
      m_tones{{{&kTone}, this, 0}, {{&kTone}, this, 1}},
      m_dacs{{{&kDac}, this, 0}, {{&kDac}, this, 1}, {{&kDac}, this, 2}},
      m_pLog(a_pLog),
      m_synth(this),
      m_ring(RING_SAMPLES),
      m_pOutput(std::move(a_pOutput))
{
    m_bPlaying = m_pOutput != nullptr && m_pOutput->Open(m_ring, SoundSynth::SAMPLE_RATE);
}

SoundDevice::~SoundDevice()
{
    // Rendering before StopRecording lets the last pending samples reach the file before it
    // closes.
    m_synth.Render();
    StopRecording();
    if (m_pOutput) m_pOutput->Close();
}

bool SoundDevice::QueryInterface(SimIOInterfaceId a_iid, void** a_out)
{
    void* found = nullptr;
    // The root id and sound 3.0 both give the sound interface, config 2.0 gives the config
    // interface, and any other id gives null and false.
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_SOUND, 3, 0)))
        found = Sound();
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_CONFIG, 2, 0)))
        found = Config();
    if (a_out != nullptr) *a_out = found;
    return found != nullptr;
}

bool SoundDevice::BindTimer(ISimIOSoundTimer** a_slot)
{
    // Calls bind tone faces in order, so the first call gets tone 0 and the second tone 1.
    if (a_slot != nullptr && m_nTonesBound < SoundSynth::TONE_COUNT) *a_slot = &m_tones[m_nTonesBound++].iface;
    return true;
}

bool SoundDevice::BindChannel(ISimIOSoundChannel** a_slot)
{
    if (a_slot != nullptr && m_nDacsBound < SoundSynth::DAC_COUNT) *a_slot = &m_dacs[m_nDacsBound++].iface;
    return true;
}

void SoundDevice::SetRunning(bool a_bRunning)
{
    // Samples due up to now are rendered under the old running state.
    m_synth.Render();
    if (a_bRunning) {
        // What single steps left in the ring is not part of this run.
        m_ring.DiscardQueued();
        if (m_pOutput) m_pOutput->SetPaused(false);
        return;
    }
    if (m_pOutput) m_pOutput->SetPaused(true);
    // A stop is a good moment to make the file valid up to here.
    if (m_bRecording && !m_wav.UpdateHeader()) {
        // On failure recording stops, and Write no longer appends to this file.
        Log(SIMIO_LOG_ERROR, MSG_CANT_WRITE_WAV, m_wav.Path().c_str());
        m_bRecording = false;
    }
}

bool SoundDevice::LoadConfig(const char* a_zProjectPath)
{
    // The cycles so far belong to the previous project's recording.
    m_synth.Render();
    StopRecording();
    // Each project load begins a new load report: the missing output is said there.
    if (!m_bPlaying) Log(SIMIO_LOG_INFO, "%s", MSG_NO_AUDIO_OUTPUT);
    SoundOptions options;
    // Errors found in the section go to the log at error level.
    const bool opened = ReadSoundSection(a_zProjectPath, options, [this](const std::string& a_strText) {
        Log(SIMIO_LOG_ERROR, "%s", a_strText.c_str());
    }, m_pLog);
    // A failed read returns false; a section with no WAV path loads without recording.
    if (!opened || options.wavPath.empty()) return opened;
    // Recording needs both a successful Open and no failure flag. If either is missing, the file
    // is closed and reported, but the load still counts as done.
    m_bRecording = m_wav.Open(options.wavPath, SoundSynth::SAMPLE_RATE) && !m_wav.Failed();
    if (!m_bRecording) {
        Log(SIMIO_LOG_ERROR, MSG_CANT_WRITE_WAV, options.wavPath.c_str());
        m_wav.Close();
    }
    return true;
}

void SoundDevice::Write(const int16_t* a_pSamples, size_t a_count)
{
    // Playback and recording are independent: each gets the samples only if it is on.
    if (m_bPlaying) m_ring.Push(a_pSamples, a_count);
    if (!m_bRecording || m_wav.Append(a_pSamples, a_count)) return;
    // Nothing more goes into this file; what it holds stays valid.
    Log(SIMIO_LOG_ERROR, m_wav.Failed() ? MSG_CANT_WRITE_WAV : MSG_WAV_FULL, m_wav.Path().c_str());
    m_bRecording = false;
    m_wav.UpdateHeader();
}

void SoundDevice::StopRecording()
{
    // With no open file there is nothing to close or report.
    if (!m_wav.IsOpen()) return;
    // The path is kept before Close so the message can still name it.
    const std::string path = m_wav.Path();
    const bool wasRecording = m_bRecording;
    m_bRecording = false;
    // A file that already failed was reported then.
    if (!m_wav.Close() && wasRecording) Log(SIMIO_LOG_ERROR, MSG_CANT_WRITE_WAV, path.c_str());
}

void SoundDevice::Log(int32_t a_nLevel, const char* a_zFormat, const char* a_zText)
{
    // Nothing is logged when no log was given. The format gets exactly one string argument.
    if (m_pLog != nullptr) SIMIO_CALL(m_pLog, Print, a_nLevel, SOUND_LOG_SOURCE, a_zFormat, a_zText);
}

SimIOBool SoundDevice::SaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                                 uint32_t* a_pVersion) const
{
    // The saved state is the synth's alone, under STATE_FORM; HandOutState and TakeState handle
    // the buffer, size and version.
    return HandOutState(
        SoundSynth::STATE_FORM, [&](ByteWriter& a_out) { m_synth.SaveState(a_out); }, a_pBuffer, a_nCapacity,
        a_pSize, a_pVersion);
}

SimIOBool SoundDevice::RestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    return TakeState(
        SoundSynth::STATE_FORM, [&](ByteReader& a_in) { return m_synth.RestoreState(a_in); }, a_pData, a_nSize,
        a_nVersion);
}
