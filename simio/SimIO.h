/*
 * SimIO.h — the plug-in ABI shared by Tevrin and every device plug-in.
 *
 * The host (Tevrin) binds four device slots (LCD "Lumsel.dll", keyboard "ZqKey.dll",
 * display controller "QV5820.dll", sound "Aurix30.dll"). Each is a shared library that
 * exports the six SimIO functions below and serves one device object. Host and plug-in
 * talk only through interfaces: a C struct whose first member points to a table of
 * function pointers; operation 0 of every table is QueryInterface; the operations keep
 * the order of this file. The header is plain C so that any compiler can build a plug-in.
 *
 * Conventions of the encoding on this platform:
 *   - every operation receives the interface pointer itself as its first argument;
 *   - a truth value comes back in a 32-bit integer and only its low byte counts
 *     (use SIMIO_TRUE to read one);
 *   - status codes are 32-bit: 0 success, 0x80004001 not implemented;
 *   - record fields that hold a handle or a pointer are pointer-sized;
 *   - the exports are extern "C" with default visibility, everything else is hidden.
 *
 * How often a device is called, and with what cycle counts (all calls on the thread that
 * runs the simulation, never two at once):
 *   - ISimIOSound AdvanceCycles: once per advance of the peripherals, with that advance's
 *     cycles: an instruction's cycle count, 7 for an interrupt entry, 5 for a step in
 *     HALT. While the CPU is halted and nothing can happen for a while, the run spends
 *     many HALT steps in one advance: one call with their whole count (a multiple of 5,
 *     up to some millions; no register changes meanwhile). The counts of all calls add
 *     up to exactly the simulated cycles. A device must not assume a call per
 *     instruction nor a bound on the count.
 *   - ISimIOKey Scan: whenever the chip samples its ports: after each instruction, at a
 *     read of port A, C or D, and in the HALT steps the run does not spend in one
 *     advance. A key the user presses while the CPU sleeps is seen at the next sample,
 *     at the next timer, LCD frame or watchdog event or the next 10 ms slice at the
 *     latest. Scan must be cheap: it runs up to millions of times a second.
 *   - ISimIOKey PortWritten, the LCD's and display controller's register operations and
 *     the sound device's other operations: at each register write that concerns them,
 *     in program order.
 *   - ISimIOLcd Refresh: during a run when more than FCpu / LcdUpdateFreq cycles have
 *     passed since the last one, and after each single step.
 * The null devices the host puts in empty slots are not called for Scan and AdvanceCycles.
 *
 * This header depends on nothing but the C standard headers.
 */
#ifndef TEVRIN_SIMIO_H
#define TEVRIN_SIMIO_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t SimIOBool;   /* low byte: 0 false, 1 true */
typedef int32_t SimIOStatus; /* 0 success */

#define SIMIO_TRUE(x) ((((uint32_t)(x)) & 0xFFu) != 0u)
#define SIMIO_S_OK 0
#define SIMIO_E_NOTIMPL ((SimIOStatus)0x80004001u)

#if defined(__GNUC__)
#define SIMIO_EXPORT __attribute__((visibility("default")))
#else
#define SIMIO_EXPORT
#endif

/* The identity of an interface, passed by value and compared field by field. */
typedef struct SimIOInterfaceId {
    uint32_t id;
    uint32_t major;
    uint32_t minor;
} SimIOInterfaceId;

/* Interface kinds of the catalogue. */
enum {
    SIMIO_ID_ROOT = 0,
    SIMIO_ID_LOG = 1,
    SIMIO_ID_LCD = 2,
    SIMIO_ID_VIEW = 3,
    SIMIO_ID_CONFIG = 4,
    SIMIO_ID_KEY = 5,
    SIMIO_ID_SOUND = 6,
    SIMIO_ID_DISPLAY = 7,
    SIMIO_ID_BREAKPOINTS = 0x1002,
    SIMIO_ID_MEMORY = 0x1003,
    SIMIO_ID_SOUND_TIMER = 0x2000,
    SIMIO_ID_SOUND_CHANNEL = 0x2001
};

static inline int SimIOSameId(SimIOInterfaceId a, SimIOInterfaceId b)
{
    return a.id == b.id && a.major == b.major && a.minor == b.minor;
}

static inline SimIOInterfaceId SimIOMakeId(uint32_t id, uint32_t major, uint32_t minor)
{
    SimIOInterfaceId r;
    r.id = id;
    r.major = major;
    r.minor = minor;
    return r;
}

/* Log levels and sources used by the plug-ins. */
enum { SIMIO_LOG_INFO = 0, SIMIO_LOG_ERROR = 2 };

/* The longest text (source and formatted message together) the host log keeps. */
#define SIMIO_LOG_MAX_TEXT 1015

typedef struct SimIORect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} SimIORect;

/* ---- root ---------------------------------------------------------------------- */

typedef struct ISimIOUnknown ISimIOUnknown;
typedef struct ISimIOUnknownVtbl {
    SimIOBool (*QueryInterface)(void* self, SimIOInterfaceId iid, void** out);
} ISimIOUnknownVtbl;
struct ISimIOUnknown {
    const ISimIOUnknownVtbl* vtbl;
};

/* ---- ISimIOLog {1,0,0} (host) ---------------------------------------------------- */

typedef struct ISimIOLog ISimIOLog;
typedef struct ISimIOLogVtbl {
    SimIOBool (*QueryInterface)(ISimIOLog* self, SimIOInterfaceId iid, void** out);
    void (*Print)(ISimIOLog* self, int32_t level, const char* source, const char* format, ...);
    void (*PrintV)(ISimIOLog* self, int32_t level, const char* source, const char* format,
                   va_list args);
} ISimIOLogVtbl;
struct ISimIOLog {
    const ISimIOLogVtbl* vtbl;
};

/* ---- ISimIOMemory {0x1003,1,0} (host) --------------------------------------------- */

typedef struct ISimIOMemory ISimIOMemory;
typedef struct ISimIOMemoryVtbl {
    SimIOBool (*QueryInterface)(ISimIOMemory* self, SimIOInterfaceId iid, void** out);
    SimIOBool (*GetMemory)(ISimIOMemory* self, uint8_t** data, int32_t* size);
} ISimIOMemoryVtbl;
struct ISimIOMemory {
    const ISimIOMemoryVtbl* vtbl;
};

/* ---- ISimIOLcd {2,2,0} / {2,2,1} (LCD slot) --------------------------------------- */

typedef struct ISimIOLcd ISimIOLcd;
typedef struct ISimIOLcdVtbl {
    SimIOBool (*QueryInterface)(ISimIOLcd* self, SimIOInterfaceId iid, void** out);
    SimIOBool (*SetRows)(ISimIOLcd* self, int32_t rows);
    SimIOBool (*SetColumns)(ISimIOLcd* self, int32_t columns);
    void (*SetStartAddress)(ISimIOLcd* self, uint32_t address, uint32_t control);
    void (*Reserved4)(ISimIOLcd* self, int32_t value);
    void (*SetDisplayOn)(ISimIOLcd* self, SimIOBool on);
    SimIOBool (*Refresh)(ISimIOLcd* self, int32_t reason);
    void (*Reserved7)(ISimIOLcd* self, int32_t value);
    void (*Reserved8)(ISimIOLcd* self, int32_t value);
    void (*SetBacklight)(ISimIOLcd* self, int32_t index);
    SimIOBool (*Init2)(ISimIOLcd* self, int32_t a, int32_t b);
    SimIOBool (*Init1)(ISimIOLcd* self);
    /* version 2.1 only */
    void (*SetRowStride)(ISimIOLcd* self, int32_t bytes);
    void (*SetConnected)(ISimIOLcd* self, SimIOBool connected);
    void (*SetMessage)(ISimIOLcd* self, const char* text);
} ISimIOLcdVtbl;
struct ISimIOLcd {
    const ISimIOLcdVtbl* vtbl;
};

/* Refresh reasons. */
enum { SIMIO_REFRESH_PERIODIC = 0, SIMIO_REFRESH_NOW = 1 };

/* ---- ISimIOView {3,2,0} (a device's own window) ----------------------------------- */

typedef struct ISimIOView ISimIOView;
typedef struct ISimIOViewVtbl {
    SimIOBool (*QueryInterface)(ISimIOView* self, SimIOInterfaceId iid, void** out);
    void (*Show)(ISimIOView* self, int32_t show);
    SimIOBool (*IsVisible)(ISimIOView* self);
    SimIOBool (*Configure)(ISimIOView* self);
    SimIOBool (*GetWindowRect)(ISimIOView* self, SimIORect* out);
    SimIOBool (*MoveTo)(ISimIOView* self, int32_t x, int32_t y);
    SimIOBool (*Resize)(ISimIOView* self, int32_t w, int32_t h);
    SimIOBool (*GetWindow)(ISimIOView* self, void** out);
} ISimIOViewVtbl;
struct ISimIOView {
    const ISimIOViewVtbl* vtbl;
};

/* ---- ISimIOConfig {4,2,0} (every plug-in) ----------------------------------------- */

typedef struct ISimIOConfig ISimIOConfig;
typedef struct ISimIOConfigVtbl {
    SimIOBool (*QueryInterface)(ISimIOConfig* self, SimIOInterfaceId iid, void** out);
    SimIOBool (*LoadConfig)(ISimIOConfig* self, const char* projectPath);
    SimIOBool (*CheckChip)(ISimIOConfig* self, const char* chipName);
} ISimIOConfigVtbl;
struct ISimIOConfig {
    const ISimIOConfigVtbl* vtbl;
};

/* ---- ISimIOKey {5,2,0} (keyboard slot) -------------------------------------------- */

typedef struct ISimIOKey ISimIOKey;
typedef struct ISimIOKeyVtbl {
    SimIOBool (*QueryInterface)(ISimIOKey* self, SimIOInterfaceId iid, void** out);
    void (*Scan)(ISimIOKey* self);
    void (*PortWritten)(ISimIOKey* self, int32_t reg, int32_t count, int32_t bits);
    void (*Acquire)(ISimIOKey* self);
    void (*Unacquire)(ISimIOKey* self);
} ISimIOKeyVtbl;
struct ISimIOKey {
    const ISimIOKeyVtbl* vtbl;
};

/* ---- sound objects driven by the register logic ----------------------------------- */

/* Sound timer {0x2000,1,0}: one tone channel. */
typedef struct ISimIOSoundTimer ISimIOSoundTimer;
typedef struct ISimIOSoundTimerVtbl {
    SimIOBool (*QueryInterface)(ISimIOSoundTimer* self, SimIOInterfaceId iid, void** out);
    SimIOBool (*Enable)(ISimIOSoundTimer* self, int32_t on);
    void (*EnableOutput)(ISimIOSoundTimer* self, int32_t on);
    void (*SetFrequency)(ISimIOSoundTimer* self, int32_t hz);
    void (*SetLevel)(ISimIOSoundTimer* self, int32_t level);
    void (*Reserved5)(ISimIOSoundTimer* self, int32_t value);
    SimIOBool (*Reserved6)(ISimIOSoundTimer* self, int32_t value);
    SimIOBool (*Reserved7)(ISimIOSoundTimer* self, int32_t value);
} ISimIOSoundTimerVtbl;
struct ISimIOSoundTimer {
    const ISimIOSoundTimerVtbl* vtbl;
};

/* Sound channel {0x2001,1,0}: one DAC channel. */
typedef struct ISimIOSoundChannel ISimIOSoundChannel;
typedef struct ISimIOSoundChannelVtbl {
    SimIOBool (*QueryInterface)(ISimIOSoundChannel* self, SimIOInterfaceId iid, void** out);
    void (*Enable)(ISimIOSoundChannel* self, int32_t on);
    void (*SetLevel)(ISimIOSoundChannel* self, int32_t level, int32_t zero);
    void (*Reserved3)(ISimIOSoundChannel* self, int32_t value);
    SimIOBool (*Reserved4)(ISimIOSoundChannel* self, int32_t value);
    SimIOBool (*Reserved5)(ISimIOSoundChannel* self, int32_t value);
} ISimIOSoundChannelVtbl;
struct ISimIOSoundChannel {
    const ISimIOSoundChannelVtbl* vtbl;
};

/* ---- ISimIOSound {6,3,0} (sound slot) --------------------------------------------- */

typedef struct ISimIOSound ISimIOSound;
typedef struct ISimIOSoundVtbl {
    SimIOBool (*QueryInterface)(ISimIOSound* self, SimIOInterfaceId iid, void** out);
    void (*EnableMain)(ISimIOSound* self, int32_t on);       /* 1: audio enable M */
    void (*EnableSub)(ISimIOSound* self, int32_t on);        /* 2: audio enable S */
    void (*SetPortFunction)(ISimIOSound* self, int32_t bits); /* 3: PADF0 bits 1-0 */
    void (*SetRunning)(ISimIOSound* self, int32_t running);  /* 4: 1 run starts, 0 stops */
    void (*ResetLevel)(ISimIOSound* self, int32_t level);    /* 5: 0x0F at reset */
    SimIOBool (*BindTimer)(ISimIOSound* self, ISimIOSoundTimer** slot);              /* 6 */
    SimIOBool (*BindChannel)(ISimIOSound* self, ISimIOSoundChannel** slot, int32_t v); /* 7 */
    SimIOBool (*Reserved8)(ISimIOSound* self, int32_t value);
    void (*SetCpuClock)(ISimIOSound* self, int32_t hz);       /* 9: FCpu */
    void (*AdvanceCycles)(ISimIOSound* self, int32_t cycles); /* 10 */
    void (*Reserved11)(ISimIOSound* self, int32_t value);
} ISimIOSoundVtbl;
struct ISimIOSound {
    const ISimIOSoundVtbl* vtbl;
};

/* ---- ISimIODisplay {7,1,0} (display-controller slot) ------------------------------ */

typedef struct ISimIODisplay ISimIODisplay;
typedef struct ISimIODisplayVtbl {
    SimIOBool (*QueryInterface)(ISimIODisplay* self, SimIOInterfaceId iid, void** out);
    SimIOStatus (*Read)(ISimIODisplay* self, uint32_t address, uint32_t count, uint8_t* out);
    SimIOStatus (*Write)(ISimIODisplay* self, uint32_t address, uint32_t count,
                         const uint8_t* in);
    SimIOStatus (*Reserved3)(ISimIODisplay* self, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    SimIOStatus (*SetTimer)(ISimIODisplay* self, SimIOBool on);
    SimIOStatus (*Reset)(ISimIODisplay* self, int32_t value);
    SimIOStatus (*Reserved6)(ISimIODisplay* self, uint32_t a);
    SimIOStatus (*Reserved7)(ISimIODisplay* self, uint32_t a, uint32_t b);
    SimIOStatus (*Reserved8)(ISimIODisplay* self, uint32_t a, uint32_t b);
    SimIOStatus (*Reserved9)(ISimIODisplay* self, uint32_t a);
} ISimIODisplayVtbl;
struct ISimIODisplay {
    const ISimIODisplayVtbl* vtbl;
};

/* ---- break point list {0x1002,1,0} (host, for its own front end) ------------------ */

enum { BP_NOTE = 1, BP_ENABLED = 2, BP_ADDRESS = 4 };

#define BP_S_OK ((SimIOStatus)0)
#define BP_S_FALSE ((SimIOStatus)1)
#define BP_E_INVALIDARG ((SimIOStatus)0x80070057u)

typedef struct BreakPointInfo {
    uint32_t size;    /* the caller sets sizeof(BreakPointInfo) */
    uint32_t mask;    /* BP_NOTE | BP_ENABLED | BP_ADDRESS: which fields are valid */
    uint32_t address; /* CPU address */
    const char* note; /* filled by the list: points into the list's own copy */
    uint8_t enabled;
} BreakPointInfo;

typedef struct IBreakPointList IBreakPointList;
typedef struct IBreakPointListVtbl {
    SimIOBool (*QueryInterface)(IBreakPointList* self, SimIOInterfaceId iid, void** out);
    SimIOStatus (*AddBreakPoint)(IBreakPointList* self, const BreakPointInfo* info);
    SimIOStatus (*RemoveBreakPoint)(IBreakPointList* self, uint32_t address);
    SimIOStatus (*SetBreakPoint)(IBreakPointList* self, uint32_t address,
                                 const BreakPointInfo* info);
    SimIOStatus (*IsBreakPoint)(IBreakPointList* self, uint32_t address);
    SimIOStatus (*GetFirstBreakPoint)(IBreakPointList* self, BreakPointInfo* out);
    SimIOStatus (*GetNextBreakPoint)(IBreakPointList* self, BreakPointInfo* out);
    SimIOStatus (*GetBreakPoint)(IBreakPointList* self, uint32_t address, BreakPointInfo* out);
} IBreakPointListVtbl;
struct IBreakPointList {
    const IBreakPointListVtbl* vtbl;
};

/* ---- records of the exports ------------------------------------------------------ */

typedef struct SimIOHostInfo {
    void* mainWindow;      /* the host's main window (a QWidget* here) */
    uintptr_t reserved;    /* an application value; plug-ins keep it and never use it */
    ISimIOLog* log;
    ISimIOMemory* memory;
} SimIOHostInfo;

typedef struct SimIOCaps {
    uint32_t size;        /* set by the caller to sizeof(SimIOCaps) */
    uint32_t interfaceId; /* id of the plug-in's main interface */
    uint32_t version;
    const char* description;
} SimIOCaps;

/* The export names and their types. */
#define SIMIO_EXPORT_SETUP "SimIOSetup"
#define SIMIO_EXPORT_UNSETUP "SimIOUnSetup"
#define SIMIO_EXPORT_QUERYCAPS "SimIOQueryCaps"
#define SIMIO_EXPORT_CREATEOBJECT "SimIOCreateObject"
#define SIMIO_EXPORT_CREATEOBJECTEX "SimIOCreateObjectEx"
#define SIMIO_EXPORT_CREATESOUNDOBJECT "SimIOCreateSoundObject"

typedef SimIOBool (*SimIOSetupFn)(const SimIOHostInfo* info);
typedef SimIOBool (*SimIOUnSetupFn)(void);
typedef SimIOBool (*SimIOQueryCapsFn)(SimIOCaps* caps);
typedef SimIOBool (*SimIOCreateObjectFn)(void** out);
typedef SimIOBool (*SimIOCreateObjectExFn)(void** out, int32_t ignored);
typedef SimIOBool (*SimIOCreateSoundObjectFn)(void** out, int32_t a, int32_t b);

/* ---- optional exports: the device's state ----------------------------------------
 *
 * A plug-in may export these two so that the host can save the whole machine and bring
 * it back later (state files, going back in time). A plug-in without them still loads
 * and works; the host then says that the device's state is not restored.
 *
 * SimIOSaveState(buffer, capacity, size, version): the device's state as bytes in a form
 *   of the plug-in's own. *size receives the number of bytes the state takes and
 *   *version the plug-in's number for its form. When buffer is null or capacity is
 *   below *size nothing is written to buffer and the answer is false; the host calls
 *   again with room for *size bytes. True once the state is in buffer.
 * SimIORestoreState(data, size, version): the device takes a state its own
 *   SimIOSaveState wrote. False, with the device as it was, when it cannot (a form it
 *   does not know, bytes that do not fit).
 *
 * Both come from the thread that runs the simulation, never during a device operation
 * and never while a run thread steps the machine. What the state holds is what the
 * firmware can have changed (registers, buffers, pointers, levels, held keys); the
 * project's configuration and the user's settings are not part of it. A restore
 * updates the device's window. */
#define SIMIO_EXPORT_SAVESTATE "SimIOSaveState"
#define SIMIO_EXPORT_RESTORESTATE "SimIORestoreState"

typedef SimIOBool (*SimIOSaveStateFn)(uint8_t* buffer, uint32_t capacity, uint32_t* size, uint32_t* version);
typedef SimIOBool (*SimIORestoreStateFn)(const uint8_t* data, uint32_t size, uint32_t version);

/* Call an operation of an interface: SIMIO_CALL(lcd, SetRows, 16). */
#define SIMIO_CALL(obj, op, ...) ((obj)->vtbl->op((obj), ##__VA_ARGS__))

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TEVRIN_SIMIO_H */
