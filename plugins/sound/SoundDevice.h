// Aurix30, the sound device: the chip's two tone channels and three DAC channels,
// synthesised in step with the simulated cycles (SoundSynth), played on the default audio
// output when there is one and recorded into a WAV file when the project names one.
//
// The device object answers QueryInterface for
//     {0,0,0}, {6,3,0} -> ISimIOSound      {4,2,0} -> ISimIOConfig
// and hands the host five objects of its own at start-up, in place of the host's: the
// two tone channels (sound timers, {0x2000,1,0}) for the first two BindTimer calls and
// the three DAC channels (sound channels, {0x2001,1,0}) for the first three BindChannel
// calls, in the order the host passes its pointers. The register logic then drives them
// directly; later binds leave the host's pointer as it is.
//
// ISimIOSound: 1 main enable, 2 sub enable (the tone channels), 4 a run starts (output
// plays) or stops (output pauses, the WAV header is brought up to date), 5 the output
// volume (15 at reset), 9 FCpu, 10 cycles executed. 3 (port A functions) and 11 change
// nothing; 8 answers false.
//
// Threads: the sound operations and the five objects are called by one thread at a time
// (the run thread during a run, the window thread otherwise); so is LoadConfig, which the
// host calls only while no run goes on. Samples reach the audio output through a
// lock-free ring; when the output lags (a run faster than real time) they are dropped,
// the WAV file still gets every one. Without an audio output the device stays silent and
// logs that at each project load, so that every load report says it; recording works the
// same.
#pragma once

#include <memory>

#include "plugins/sound/audio/IAudioOutput.h"
#include "plugins/sound/model/ISampleSink.h"
#include "plugins/sound/model/SampleRing.h"
#include "plugins/sound/model/SoundSynth.h"
#include "plugins/sound/model/WavFile.h"
#include "simio/SimIO.h"

class SoundDevice final : private ISampleSink {
public:
    // Samples between the synthesis and the audio output: about 93 ms, the most sound
    // that can wait to be played.
    static constexpr size_t RING_SAMPLES = 4096;

    // a_pOutput may be null: no audio output. a_pLog may be null: nothing is logged.
    SoundDevice(ISimIOLog* a_pLog, std::unique_ptr<IAudioOutput> a_pOutput);
    // Renders what is pending into the WAV file and closes it; stops the output.
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    ISimIOSound* Sound() { return &m_sound.iface; }
    ISimIOConfig* Config() { return &m_config.iface; }
    bool QueryInterface(SimIOInterfaceId a_iid, void** a_out);

    // Operations 6 and 7.
    bool BindTimer(ISimIOSoundTimer** a_slot);
    bool BindChannel(ISimIOSoundChannel** a_slot);
    void SetRunning(bool a_bRunning);
    void Advance(int32_t a_nCycles) { m_synth.Advance(a_nCycles); }
    // Ends the recording of the previous project, says when there is no audio output,
    // reads $[Aurix30]$ and starts recording into the file it names. False only when the
    // project file cannot be opened.
    bool LoadConfig(const char* a_zProjectPath);

    // The SimIOSaveState and SimIORestoreState exports: the synthesis state. Playing and
    // recording go on as they are.
    SimIOBool SaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize, uint32_t* a_pVersion) const;
    SimIOBool RestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion);

    SoundSynth& Synth() { return m_synth; }
    bool IsPlaying() const { return m_bPlaying; }

    // An interface and the device (and channel) it belongs to; the interface first, so
    // that the interface pointer leads back here.
    template <typename Interface>
    struct Face {
        Interface iface;
        SoundDevice* device;
        int index;
    };

private:
    void Write(const int16_t* a_pSamples, size_t a_count) override;
    void StopRecording();
    void Log(int32_t a_nLevel, const char* a_zFormat, const char* a_zText);

    Face<ISimIOSound> m_sound;
    Face<ISimIOConfig> m_config;
    Face<ISimIOSoundTimer> m_tones[SoundSynth::TONE_COUNT];
    Face<ISimIOSoundChannel> m_dacs[SoundSynth::DAC_COUNT];
    int m_nTonesBound = 0;
    int m_nDacsBound = 0;

    ISimIOLog* m_pLog;
    SoundSynth m_synth;
    SampleRing m_ring;
    std::unique_ptr<IAudioOutput> m_pOutput;
    bool m_bPlaying = false;
    WavFile m_wav;
    bool m_bRecording = false;
};

// The device behind any of its interfaces.
template <typename Interface>
SoundDevice::Face<Interface>& FaceOf(Interface* a_pInterface)
{
    return *reinterpret_cast<SoundDevice::Face<Interface>*>(a_pInterface);
}
