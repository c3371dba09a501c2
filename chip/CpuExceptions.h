// The two kinds of simulation fault and the one callback that reports them.
//
// Faults are thrown where they are detected (executor, register logic, run thread) and
// caught only at the boundary of a step, a run or a debugger write, where the catcher
// hands them to the installed SimulationErrorCallback with an error type:
//   0 a BaseCpuException, 1 a CpuMemoryAccException, 2 anything else ("Fail").
#pragma once

#include <cstdint>

// Codes of BaseCpuException.
constexpr int32_t INVALID_OPCODE = 5;    // the opcode at PC is undefined
constexpr int32_t TIMER_UNAVAILABLE = 6; // the 10 ms pacing timer could not be made
constexpr int32_t CLOCK_SOURCE_OFF = 7;  // the registers leave the CPU without a clock

struct BaseCpuException {
    int32_t code;
};

// Access kinds and rights bits of the access table.
constexpr uint32_t ACCESS_READ = 0x1;
constexpr uint32_t ACCESS_WRITE = 0x2;
constexpr uint32_t ACCESS_PROGRAM = 0x8;

// Thrown by CheckAccess: the rights of the entry that holds the address (0 when none),
// the attempted kind (1, 2 or 8) and the address.
struct CpuMemoryAccException {
    uint32_t rights;
    uint32_t kind;
    uint32_t address;
};

enum ErrorType : int32_t {
    ERROR_TYPE_BASE = 0,
    ERROR_TYPE_MEMORY = 1,
    ERROR_TYPE_FAIL = 2,
};

// exception points at a BaseCpuException (type 0), a CpuMemoryAccException (type 1),
// or is null (type 2).
using SimulationErrorCallback = void (*)(int32_t errorType, const void* exception,
                                         void* context);

struct SimulationErrorSink {
    SimulationErrorCallback callback = nullptr;
    void* context = nullptr;

    // To be called inside a catch block: classifies the exception being handled and
    // hands it to the callback (does nothing when no callback is installed).
    void ReportCurrentException() const noexcept;
};
