/*
 * Puts the tap's own face in the chip's keyboard slot, calls the hook just before and just after
 * each Scan of the inner device, passes every other call straight through, and Remove hands the
 * slot back.
 */
#include "history/KeyTap.h"

#include "simio/NullDevice.h"

const ISimIOKeyVtbl KeyTap::kTable = {
    [](ISimIOKey* self, SimIOInterfaceId iid, void** out) -> SimIOBool {
        return SIMIO_CALL(Of(self).m_pInner, QueryInterface, iid, out);
    },
    [](ISimIOKey* self) {
        KeyTap& tap = Of(self);
        tap.m_hook(tap.m_context, true);
        SIMIO_CALL(tap.m_pInner, Scan);
        tap.m_hook(tap.m_context, false);
    },
    [](ISimIOKey* self, int32_t reg, int32_t count, int32_t bits) {
        SIMIO_CALL(Of(self).m_pInner, PortWritten, reg, count, bits);
    },
    [](ISimIOKey* self) { SIMIO_CALL(Of(self).m_pInner, Acquire); },
    [](ISimIOKey* self) { SIMIO_CALL(Of(self).m_pInner, Unacquire); },
};

KeyTap::KeyTap() : m_face{{&kTable}, this} {}

void KeyTap::Install(Chip& a_chip, Hook a_hook, void* a_context)
{
    ISimIOKey* key = a_chip.Devices.Key;
    // Already installed, no keyboard, or the null keyboard whose Scan never runs: the slot is left
    // as it is.
    if (m_pInner != nullptr || key == nullptr || key == &m_face.base || key->vtbl->Scan == g_nullKeyScan) return;
    m_hook = a_hook;
    m_context = a_context;
    m_pInner = key;
    a_chip.Devices.Key = &m_face.base;
}

void KeyTap::Remove(Chip& a_chip)
{
    if (m_pInner == nullptr) return;
    // The slot is given back only while it still holds the tap.
    if (a_chip.Devices.Key == &m_face.base) a_chip.Devices.Key = m_pInner;
    m_pInner = nullptr;
}
