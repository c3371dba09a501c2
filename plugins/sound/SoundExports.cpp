// The SimIO exports of the sound device: the only symbols the library shows.
#include <memory>

#include "plugins/sound/SoundDevice.h"
#include "plugins/sound/audio/QtAudioOutput.h"

namespace {

SimIOHostInfo g_host = {};
bool g_setUp = false;
std::unique_ptr<SoundDevice> g_device;

} // namespace

extern "C" {

SIMIO_EXPORT SimIOBool SimIOSetup(const SimIOHostInfo* a_pInfo)
{
    if (a_pInfo == nullptr) return 0;
    g_host = *a_pInfo;
    g_setUp = true;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOUnSetup(void)
{
    // The device still logs (a WAV file that cannot be finished) while the host's log is ours.
    g_device.reset();
    g_host = SimIOHostInfo{};
    g_setUp = false;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOQueryCaps(SimIOCaps* a_pCaps)
{
    // A record of another size is not ours to fill.
    if (a_pCaps == nullptr || a_pCaps->size != sizeof(SimIOCaps)) return 0;
    a_pCaps->interfaceId = SIMIO_ID_SOUND;
    a_pCaps->version = 3;
    a_pCaps->description = "Aurix30 sound device";
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOCreateSoundObject(void** a_out, int32_t, int32_t)
{
    if (a_out == nullptr) return 0;
    *a_out = nullptr;
    // One object per library, and only once it has the host's log.
    if (g_device || !g_setUp) return 0;
    g_device = std::make_unique<SoundDevice>(g_host.log, MakeQtAudioOutput());
    *a_out = g_device->Sound();
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOSaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                                      uint32_t* a_pVersion)
{
    return g_device ? g_device->SaveState(a_pBuffer, a_nCapacity, a_pSize, a_pVersion) : 0;
}

SIMIO_EXPORT SimIOBool SimIORestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    return g_device ? g_device->RestoreState(a_pData, a_nSize, a_nVersion) : 0;
}

} // extern "C"
