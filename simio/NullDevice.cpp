/*
 * Builds the host's null devices as two static objects whose interface members point at constant
 * function tables. Each table entry is a generic template that ignores its arguments and returns
 * false, nothing, not-implemented or success, so no operation changes any state. QueryNull lets
 * any interface of the first object reach the others by interface id, while QueryNullSound answers
 * only for the root and the current sound layout. Accessor functions hand out pointers into the
 * two objects, and two exported function pointers name the do-nothing Scan and AdvanceCycles
 * entries so that callers can compare against them.
 */
#include "simio/NullDevice.h"

namespace {

// The parameter pack takes any argument list, so one template fills table slots of different
// signatures; Self only fixes the type of the first parameter to match the slot.
template <typename Self, typename... Args>
SimIOBool ReturnFalse(Self*, Args...)
{
    return 0;
}
template <typename Self, typename... Args>
void DoNothing(Self*, Args...)
{
}
template <typename Self, typename... Args>
SimIOStatus NotImplemented(Self*, Args...)
{
    return SIMIO_E_NOTIMPL;
}
template <typename Self, typename... Args>
SimIOStatus Succeed(Self*, Args...)
{
    return SIMIO_S_OK;
}

// The first object: every device interface but the current sound layout.
struct NullObject {
    ISimIOLcd lcd;
    ISimIOView view;
    ISimIOConfig config;
    ISimIOKey key;
    ISimIODisplay display;
    // Holds the older sound layout {6,2,0}; its table uses QueryNull, so every sibling in the
    // first object is reachable from it.
    ISimIOSound oldSound;
};

// A separate object, because the current sound interface needs its own QueryInterface, one that
// does not lead to the first object.
struct NullSoundObject {
    ISimIOSound sound;
};

// Declared ahead because the query functions take these objects' addresses, while the tables
// holding those functions are defined before the objects.
extern NullObject g_nullObject;
extern NullSoundObject g_nullSoundObject;

template <typename Self>
SimIOBool QueryNull(Self*, SimIOInterfaceId iid, void** out)
{
    void* found = nullptr;
    // The root id and LCD {2,2,0} both give the LCD; LCD {2,2,1} matches nothing, so asking for it
    // returns false and stores null.
    if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) ||
        SimIOSameId(iid, SimIOMakeId(SIMIO_ID_LCD, 2, 0)))
        found = &g_nullObject.lcd;
    else if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_VIEW, 2, 0)))
        found = &g_nullObject.view;
    else if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_CONFIG, 2, 0)))
        found = &g_nullObject.config;
    else if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_KEY, 2, 0)))
        found = &g_nullObject.key;
    else if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_SOUND, 2, 0)))
        found = &g_nullObject.oldSound;
    else if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_DISPLAY, 1, 0)))
        found = &g_nullObject.display;
    // A null out still gets the truth value.
    if (out) *out = found;
    return found != nullptr;
}

template <typename Self>
SimIOBool QueryNullSound(Self*, SimIOInterfaceId iid, void** out)
{
    void* found = nullptr;
    // Asking this object for the root returns the sound interface itself, and any other id, such
    // as an LCD one, returns false.
    if (SimIOSameId(iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) ||
        SimIOSameId(iid, SimIOMakeId(SIMIO_ID_SOUND, 3, 0)))
        found = &g_nullSoundObject.sound;
    if (out) *out = found;
    return found != nullptr;
}

// Entries follow the field order of ISimIOLcdVtbl, including the three version 2.1 operations,
// because the table is initialised by position.
const ISimIOLcdVtbl kLcd = {
    QueryNull<ISimIOLcd>,     ReturnFalse<ISimIOLcd, int32_t>, ReturnFalse<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, uint32_t, uint32_t>, DoNothing<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, SimIOBool>, ReturnFalse<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, int32_t>, DoNothing<ISimIOLcd, int32_t>, DoNothing<ISimIOLcd, int32_t>,
    ReturnFalse<ISimIOLcd, int32_t, int32_t>, ReturnFalse<ISimIOLcd>,
    DoNothing<ISimIOLcd, int32_t>, DoNothing<ISimIOLcd, SimIOBool>,
    DoNothing<ISimIOLcd, const char*>,
};

const ISimIOViewVtbl kView = {
    QueryNull<ISimIOView>,
    DoNothing<ISimIOView, int32_t>,
    ReturnFalse<ISimIOView>,
    ReturnFalse<ISimIOView>,
    ReturnFalse<ISimIOView, SimIORect*>,
    ReturnFalse<ISimIOView, int32_t, int32_t>,
    ReturnFalse<ISimIOView, int32_t, int32_t>,
    ReturnFalse<ISimIOView, void**>,
};

const ISimIOConfigVtbl kConfig = {
    QueryNull<ISimIOConfig>,
    ReturnFalse<ISimIOConfig, const char*>,
    ReturnFalse<ISimIOConfig, const char*>,
};

const ISimIOKeyVtbl kKey = {
    QueryNull<ISimIOKey>,
    DoNothing<ISimIOKey>,
    DoNothing<ISimIOKey, int32_t, int32_t, int32_t>,
    DoNothing<ISimIOKey>,
    DoNothing<ISimIOKey>,
};

// Read, Write, Reserved3 and SetTimer return SIMIO_E_NOTIMPL; Reset and the later reserved
// operations report success.
const ISimIODisplayVtbl kDisplay = {
    QueryNull<ISimIODisplay>,
    NotImplemented<ISimIODisplay, uint32_t, uint32_t, uint8_t*>,
    NotImplemented<ISimIODisplay, uint32_t, uint32_t, const uint8_t*>,
    NotImplemented<ISimIODisplay, uint32_t, uint32_t, uint32_t, uint32_t>,
    NotImplemented<ISimIODisplay, SimIOBool>,
    Succeed<ISimIODisplay, int32_t>,
    Succeed<ISimIODisplay, uint32_t>,
    Succeed<ISimIODisplay, uint32_t, uint32_t>,
    Succeed<ISimIODisplay, uint32_t, uint32_t>,
    Succeed<ISimIODisplay, uint32_t>,
};

// Both sound tables share every entry except QueryInterface, which the template argument supplies;
// AdvanceCycles is the eleventh entry.
template <SimIOBool (*Query)(ISimIOSound*, SimIOInterfaceId, void**)>
constexpr ISimIOSoundVtbl MakeSoundTable()
{
    return ISimIOSoundVtbl{
        Query,
        DoNothing<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
        ReturnFalse<ISimIOSound, ISimIOSoundTimer**>,
        ReturnFalse<ISimIOSound, ISimIOSoundChannel**, int32_t>,
        ReturnFalse<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
        DoNothing<ISimIOSound, int32_t>,
    };
}

const ISimIOSoundVtbl kOldSound = MakeSoundTable<QueryNull<ISimIOSound>>();
const ISimIOSoundVtbl kSound = MakeSoundTable<QueryNullSound<ISimIOSound>>();

// Initialised in member order, so each interface points at its own table.
NullObject g_nullObject = {{&kLcd}, {&kView}, {&kConfig}, {&kKey}, {&kDisplay}, {&kOldSound}};
NullSoundObject g_nullSoundObject = {{&kSound}};

} // namespace

ISimIOLcd* NullDeviceLcd() { return &g_nullObject.lcd; }
ISimIOView* NullDeviceView() { return &g_nullObject.view; }
ISimIOConfig* NullDeviceConfig() { return &g_nullObject.config; }
ISimIOKey* NullDeviceKey() { return &g_nullObject.key; }
ISimIODisplay* NullDeviceDisplay() { return &g_nullObject.display; }
ISimIOSound* NullDeviceOldSound() { return &g_nullObject.oldSound; }
ISimIOSound* NullDeviceSound() { return &g_nullSoundObject.sound; }

// This is the same template instantiation that sits in kKey's Scan slot and in the AdvanceCycles
// slot of both sound tables, so an entry equal to it does nothing.
void (*const g_nullKeyScan)(ISimIOKey*) = DoNothing<ISimIOKey>;
void (*const g_nullSoundAdvanceCycles)(ISimIOSound*, int32_t) = DoNothing<ISimIOSound, int32_t>;
