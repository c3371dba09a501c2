/*
 * Supplies one shared sound timer and one shared sound channel whose vtables accept an interface
 * query for their own id, return false from the other value-returning slots, and ignore the rest.
 */
#include "chip/SoundDefaults.h"

namespace {

template <typename Self, typename... Args>
SimIOBool ReturnFalse(Self*, Args...)
{
    return 0;
}
template <typename Self, typename... Args>
void DoNothing(Self*, Args...)
{
}

// Matches iid against the object's own id at 1, 0 or against SimIOMakeId(0, 0, 0); *out gets self
// on a match and nullptr otherwise, and a null out is not written.
template <typename Self, uint32_t Id>
SimIOBool QueryOwnId(Self* self, SimIOInterfaceId iid, void** out)
{
    bool known = SimIOSameId(iid, SimIOMakeId(Id, 1, 0)) || SimIOSameId(iid, SimIOMakeId(0, 0, 0));
    if (out) *out = known ? self : nullptr;
    return known;
}

const ISimIOSoundTimerVtbl kTimer = {
    QueryOwnId<ISimIOSoundTimer, SIMIO_ID_SOUND_TIMER>,
    ReturnFalse<ISimIOSoundTimer, int32_t>,
    DoNothing<ISimIOSoundTimer, int32_t>,
    DoNothing<ISimIOSoundTimer, int32_t>,
    DoNothing<ISimIOSoundTimer, int32_t>,
    DoNothing<ISimIOSoundTimer, int32_t>,
    ReturnFalse<ISimIOSoundTimer, int32_t>,
    ReturnFalse<ISimIOSoundTimer, int32_t>,
};

const ISimIOSoundChannelVtbl kChannel = {
    QueryOwnId<ISimIOSoundChannel, SIMIO_ID_SOUND_CHANNEL>,
    DoNothing<ISimIOSoundChannel, int32_t>,
    DoNothing<ISimIOSoundChannel, int32_t, int32_t>,
    DoNothing<ISimIOSoundChannel, int32_t>,
    ReturnFalse<ISimIOSoundChannel, int32_t>,
    ReturnFalse<ISimIOSoundChannel, int32_t>,
};

ISimIOSoundTimer g_timer = {&kTimer};
ISimIOSoundChannel g_channel = {&kChannel};

} // namespace

// Both accessors return the address of a static object, so repeated calls give the same pointer.
ISimIOSoundTimer* DefaultSoundTimer() { return &g_timer; }
ISimIOSoundChannel* DefaultSoundChannel() { return &g_channel; }
