// The SimIO exports of the sound device: the only symbols the library shows.
#include "plugins/sound/SoundDevice.h"

namespace {

SimIOHostInfo g_host = {};
bool g_created = false;

} // namespace

extern "C" {

SIMIO_EXPORT SimIOBool SimIOSetup(const SimIOHostInfo* a_pInfo)
{
    if (a_pInfo == nullptr) return 0;
    g_host = *a_pInfo;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOUnSetup(void)
{
    g_host = SimIOHostInfo{};
    g_created = false;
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
    // One object per library.
    if (g_created) {
        *a_out = nullptr;
        return 0;
    }
    g_created = true;
    *a_out = SoundDeviceObject();
    return 1;
}

} // extern "C"
