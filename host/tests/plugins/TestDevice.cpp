// A device plug-in for the binding tests, built once per slot and behaviour:
//
//     TEST_SLOT   SLOT_LCD, SLOT_KEY, SLOT_DISPLAY or SLOT_SOUND: the interfaces the
//                 object answers and the create export it offers
//     TEST_FAULT  FAULT_NONE or the one thing this build does wrong (list below)
//
// It records the host's calls through the host's own log (SimIOHostInfo.log), with the
// slot's name as the source: "Lcd.Init2(40,52)", "Sound.SimIOCreateSoundObject(0,1)".
// All plug-ins log into one MessageList, so the test reads every call of every device in
// the order the host made them. SimIOSetup logs the main window handle, the application
// value and the memory size reached through the log's QueryInterface, which shows that
// the host information holds together:
//     "Lcd.SimIOSetup(4660,7,65536)"
#include "simio/SimIO.h"

#define SLOT_LCD 0
#define SLOT_KEY 1
#define SLOT_DISPLAY 2
#define SLOT_SOUND 3

#define FAULT_NONE 0
#define FAULT_NO_SETUP 1             // does not export SimIOSetup
#define FAULT_NO_UNSETUP 2           // does not export SimIOUnSetup
#define FAULT_NO_QUERYCAPS 3         // does not export SimIOQueryCaps
#define FAULT_NO_CREATE 4            // exports none of the three create functions
#define FAULT_OTHER_CREATE_ONLY 5    // exports a create function, not the one its slot uses
#define FAULT_SETUP_FAILS 6          // SimIOSetup answers false
#define FAULT_CREATE_FAILS 7         // the create function answers false
#define FAULT_QUERY_REFUSES 8        // QueryInterface {4,2,0} answers false
#define FAULT_QUERY_GIVES_NULL 9     // QueryInterface {4,2,0} answers true with null
#define FAULT_CHECKCHIP_REFUSES 10   // CheckChip answers false
#define FAULT_BIND_TIMER_FAILS 11    // sound operation 6 answers false
#define FAULT_BIND_CHANNEL_FAILS 12  // sound operation 7 answers false

#if !defined(TEST_SLOT) || !defined(TEST_FAULT)
#error "build with TEST_SLOT and TEST_FAULT"
#endif

namespace {

#if TEST_SLOT == SLOT_LCD
constexpr const char* kSource = "Lcd.";
#elif TEST_SLOT == SLOT_KEY
constexpr const char* kSource = "Key.";
#elif TEST_SLOT == SLOT_DISPLAY
constexpr const char* kSource = "Display.";
#else
constexpr const char* kSource = "Sound.";
#endif

ISimIOLog* g_log = nullptr;
bool g_created = false;

template <typename... Args>
void Record(const char* a_zFormat, Args... a_args)
{
    if (g_log != nullptr) g_log->vtbl->Print(g_log, SIMIO_LOG_INFO, kSource, a_zFormat, a_args...);
}

struct Device {
    ISimIOLcd lcd;
    ISimIOView view;
    ISimIOConfig config;
    ISimIOKey key;
    ISimIODisplay display;
    ISimIOSound sound;
};
extern Device g_device;

bool Is(SimIOInterfaceId a_iid, uint32_t a_id, uint32_t a_major, uint32_t a_minor)
{
    return SimIOSameId(a_iid, SimIOMakeId(a_id, a_major, a_minor));
}

// The slot's main interface: what the create export hands out and {0,0,0} answers.
void* MainInterface()
{
#if TEST_SLOT == SLOT_LCD
    return &g_device.lcd;
#elif TEST_SLOT == SLOT_KEY
    return &g_device.key;
#elif TEST_SLOT == SLOT_DISPLAY
    return &g_device.display;
#else
    return &g_device.sound;
#endif
}

void* Answer(SimIOInterfaceId a_iid)
{
    if (Is(a_iid, SIMIO_ID_ROOT, 0, 0)) return MainInterface();
    if (Is(a_iid, SIMIO_ID_CONFIG, 2, 0)) return &g_device.config;
#if TEST_SLOT == SLOT_LCD
    if (Is(a_iid, SIMIO_ID_LCD, 2, 0) || Is(a_iid, SIMIO_ID_LCD, 2, 1)) return &g_device.lcd;
#elif TEST_SLOT == SLOT_KEY
    if (Is(a_iid, SIMIO_ID_KEY, 2, 0)) return &g_device.key;
#elif TEST_SLOT == SLOT_DISPLAY
    if (Is(a_iid, SIMIO_ID_DISPLAY, 1, 0)) return &g_device.display;
#else
    if (Is(a_iid, SIMIO_ID_SOUND, 3, 0)) return &g_device.sound;
#endif
#if TEST_SLOT != SLOT_SOUND
    if (Is(a_iid, SIMIO_ID_VIEW, 2, 0)) return &g_device.view;
#endif
    return nullptr;
}

template <typename Self>
SimIOBool Query(Self*, SimIOInterfaceId a_iid, void** a_out)
{
    Record("QueryInterface(%u,%u,%u)", a_iid.id, a_iid.major, a_iid.minor);
    void* found = Answer(a_iid);
    const bool isConfig = Is(a_iid, SIMIO_ID_CONFIG, 2, 0);
    if (TEST_FAULT == FAULT_QUERY_REFUSES && isConfig) found = nullptr;
    if (a_out != nullptr) *a_out = found;
    if (TEST_FAULT == FAULT_QUERY_GIVES_NULL && isConfig) {
        if (a_out != nullptr) *a_out = nullptr;
        return 1;
    }
    return found != nullptr;
}

// Operations the binding does not use: silent.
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
SimIOStatus Succeed(Self*, Args...)
{
    return SIMIO_S_OK;
}

const ISimIOLcdVtbl kLcd = {
    Query<ISimIOLcd>,
    ReturnFalse<ISimIOLcd, int32_t>,
    ReturnFalse<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, uint32_t, uint32_t>,
    DoNothing<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, SimIOBool>,
    ReturnFalse<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, int32_t>,
    [](ISimIOLcd*, int32_t a, int32_t b) -> SimIOBool {
        Record("Init2(%d,%d)", a, b);
        return 1;
    },
    [](ISimIOLcd*) -> SimIOBool {
        Record("Init1()");
        return 1;
    },
    DoNothing<ISimIOLcd, int32_t>,
    DoNothing<ISimIOLcd, SimIOBool>,
    DoNothing<ISimIOLcd, const char*>,
};

const ISimIOViewVtbl kView = {
    Query<ISimIOView>,
    DoNothing<ISimIOView, int32_t>,
    ReturnFalse<ISimIOView>,
    ReturnFalse<ISimIOView>,
    ReturnFalse<ISimIOView, SimIORect*>,
    ReturnFalse<ISimIOView, int32_t, int32_t>,
    ReturnFalse<ISimIOView, int32_t, int32_t>,
    ReturnFalse<ISimIOView, void**>,
};

const ISimIOConfigVtbl kConfig = {
    Query<ISimIOConfig>,
    [](ISimIOConfig*, const char* a_zPath) -> SimIOBool {
        Record("LoadConfig(%s)", a_zPath != nullptr ? a_zPath : "(null)");
        return 1;
    },
    [](ISimIOConfig*, const char* a_zChip) -> SimIOBool {
        Record("CheckChip(%s)", a_zChip != nullptr ? a_zChip : "(null)");
        return TEST_FAULT != FAULT_CHECKCHIP_REFUSES;
    },
};

const ISimIOKeyVtbl kKey = {
    Query<ISimIOKey>,
    DoNothing<ISimIOKey>,
    DoNothing<ISimIOKey, int32_t, int32_t, int32_t>,
    [](ISimIOKey*) { Record("Acquire()"); },
    DoNothing<ISimIOKey>,
};

const ISimIODisplayVtbl kDisplay = {
    Query<ISimIODisplay>,
    Succeed<ISimIODisplay, uint32_t, uint32_t, uint8_t*>,
    Succeed<ISimIODisplay, uint32_t, uint32_t, const uint8_t*>,
    Succeed<ISimIODisplay, uint32_t, uint32_t, uint32_t, uint32_t>,
    Succeed<ISimIODisplay, SimIOBool>,
    Succeed<ISimIODisplay, int32_t>,
    Succeed<ISimIODisplay, uint32_t>,
    Succeed<ISimIODisplay, uint32_t, uint32_t>,
    Succeed<ISimIODisplay, uint32_t, uint32_t>,
    Succeed<ISimIODisplay, uint32_t>,
};

// Whether the object in a host slot answers its own interface id: the host hands over
// the addresses of live objects, not of empty pointers.
template <typename Object>
int Answers(Object** a_slot, uint32_t a_id)
{
    if (a_slot == nullptr || *a_slot == nullptr) return 0;
    void* out = nullptr;
    return SIMIO_TRUE((*a_slot)->vtbl->QueryInterface(*a_slot, SimIOMakeId(a_id, 1, 0), &out)) && out == *a_slot;
}

const ISimIOSoundVtbl kSound = {
    Query<ISimIOSound>,
    DoNothing<ISimIOSound, int32_t>,
    DoNothing<ISimIOSound, int32_t>,
    DoNothing<ISimIOSound, int32_t>,
    DoNothing<ISimIOSound, int32_t>,
    [](ISimIOSound*, int32_t a_level) { Record("ResetLevel(%d)", a_level); },
    [](ISimIOSound*, ISimIOSoundTimer** a_slot) -> SimIOBool {
        Record("BindTimer(%d)", Answers(a_slot, SIMIO_ID_SOUND_TIMER));
        return TEST_FAULT != FAULT_BIND_TIMER_FAILS;
    },
    [](ISimIOSound*, ISimIOSoundChannel** a_slot, int32_t a_value) -> SimIOBool {
        Record("BindChannel(%d,%d)", Answers(a_slot, SIMIO_ID_SOUND_CHANNEL), a_value);
        return TEST_FAULT != FAULT_BIND_CHANNEL_FAILS;
    },
    ReturnFalse<ISimIOSound, int32_t>,
    DoNothing<ISimIOSound, int32_t>,
    DoNothing<ISimIOSound, int32_t>,
    DoNothing<ISimIOSound, int32_t>,
};

Device g_device = {{&kLcd}, {&kView}, {&kConfig}, {&kKey}, {&kDisplay}, {&kSound}};

[[maybe_unused]] SimIOBool Create(void** a_out)
{
    if (TEST_FAULT == FAULT_CREATE_FAILS || a_out == nullptr) return 0;
    if (g_created) {
        *a_out = nullptr;
        return 0;
    }
    g_created = true;
    *a_out = MainInterface();
    return 1;
}

} // namespace

extern "C" {

#if TEST_FAULT != FAULT_NO_SETUP
SIMIO_EXPORT SimIOBool SimIOSetup(const SimIOHostInfo* a_pInfo)
{
    g_log = a_pInfo->log;
    void* memory = nullptr;
    uint8_t* data = nullptr;
    int32_t size = -1;
    if (SIMIO_TRUE(g_log->vtbl->QueryInterface(g_log, SimIOMakeId(SIMIO_ID_MEMORY, 1, 0), &memory)) &&
        memory == a_pInfo->memory)
        a_pInfo->memory->vtbl->GetMemory(a_pInfo->memory, &data, &size);
    Record("SimIOSetup(%lu,%lu,%d)", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a_pInfo->mainWindow)),
           static_cast<unsigned long>(a_pInfo->reserved), data != nullptr ? size : -1);
    return TEST_FAULT != FAULT_SETUP_FAILS;
}
#endif

#if TEST_FAULT != FAULT_NO_UNSETUP
SIMIO_EXPORT SimIOBool SimIOUnSetup(void)
{
    Record("SimIOUnSetup()");
    g_log = nullptr;
    g_created = false;
    return 1;
}
#endif

#if TEST_FAULT != FAULT_NO_QUERYCAPS
SIMIO_EXPORT SimIOBool SimIOQueryCaps(SimIOCaps* a_pCaps)
{
    if (a_pCaps == nullptr) return 0;
    a_pCaps->interfaceId = 0;
    a_pCaps->version = 0;
    a_pCaps->description = "binding test device";
    return 1;
}
#endif

#if TEST_FAULT != FAULT_NO_CREATE
#if (TEST_SLOT != SLOT_SOUND) != (TEST_FAULT == FAULT_OTHER_CREATE_ONLY)
SIMIO_EXPORT SimIOBool SimIOCreateObject(void** a_out)
{
    Record("SimIOCreateObject()");
    return Create(a_out);
}
#endif
#if (TEST_SLOT != SLOT_SOUND) && (TEST_FAULT == FAULT_OTHER_CREATE_ONLY)
SIMIO_EXPORT SimIOBool SimIOCreateObjectEx(void** a_out, int32_t)
{
    Record("SimIOCreateObjectEx()");
    return Create(a_out);
}
#endif
#if (TEST_SLOT == SLOT_SOUND) && (TEST_FAULT != FAULT_OTHER_CREATE_ONLY)
SIMIO_EXPORT SimIOBool SimIOCreateSoundObject(void** a_out, int32_t a_a, int32_t a_b)
{
    Record("SimIOCreateSoundObject(%d,%d)", a_a, a_b);
    return Create(a_out);
}
#endif
#endif

} // extern "C"
