#include "plugins/sound/SoundDevice.h"

namespace {

struct SoundDevice {
    ISimIOSound sound;
    ISimIOConfig config;
};

extern SoundDevice g_device;

template <typename Self>
SimIOBool QueryDevice(Self*, SimIOInterfaceId a_iid, void** a_out)
{
    void* found = nullptr;
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_SOUND, 3, 0)))
        found = &g_device.sound;
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_CONFIG, 2, 0)))
        found = &g_device.config;
    if (a_out != nullptr) *a_out = found;
    return found != nullptr;
}

template <typename... Args>
void Ignore(ISimIOSound*, Args...)
{
}

const ISimIOSoundVtbl kSound = {
    QueryDevice<ISimIOSound>,
    Ignore<int32_t>, // audio enable M
    Ignore<int32_t>, // audio enable S
    Ignore<int32_t>, // port A output functions
    Ignore<int32_t>, // a run starts or stops
    Ignore<int32_t>, // reset level
    // The host's tone objects stay where they are.
    [](ISimIOSound*, ISimIOSoundTimer**) -> SimIOBool { return 1; },
    // Likewise its DAC objects.
    [](ISimIOSound*, ISimIOSoundChannel**, int32_t) -> SimIOBool { return 1; },
    [](ISimIOSound*, int32_t) -> SimIOBool { return 0; },
    Ignore<int32_t>, // CPU clock
    Ignore<int32_t>, // cycles executed
    Ignore<int32_t>,
};

const ISimIOConfigVtbl kConfig = {
    QueryDevice<ISimIOConfig>,
    // No section of its own yet: there is nothing to read, and nothing can fail.
    [](ISimIOConfig*, const char*) -> SimIOBool { return 1; },
    [](ISimIOConfig*, const char*) -> SimIOBool { return 1; },
};

SoundDevice g_device = {{&kSound}, {&kConfig}};

} // namespace

ISimIOSound* SoundDeviceObject()
{
    return &g_device.sound;
}
