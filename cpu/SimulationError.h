// What the user is told about a simulation error, decided in one place so that the
// debugger (message boxes), the headless runner (standard error) and the tests agree.
//
// DescribeSimulationError turns what SimulationErrorCallback receives (error type,
// exception, and the PC of that moment) into: whether to show a message, its caption and
// text, and whether to post the stop command to the main window. The caller shows the
// message (or hands it to the GUI thread) and posts the command; nothing here blocks.
#pragma once

#include <cstdint>
#include <string>

// The texts, exactly as the user sees them.
inline constexpr const char* INVALID_OPCODE_FORMAT = "Error instruction (OP code) at address %04XH.";
inline constexpr const char* TIMER_UNAVAILABLE_TEXT = "Can't execute the “Continue run”function.";
inline constexpr const char* CLOCK_SOURCE_OFF_TEXT = "CPU clock source is turned off. CPU can't work.";
inline constexpr const char* UNKNOWN_FAILURE_FORMAT = "Unexpected simulation failure at address %04XH.";
inline constexpr const char* ERROR_CAPTION = "Error";
inline constexpr const char* MEMORY_ACCESS_CAPTION = "Memory Access Error!!";

struct SimulationErrorNotice {
    bool show = false;     // show a modal warning message
    std::string caption;
    std::string text;
    bool postStop = false; // post the stop command (57346) to the main window
};

// errorType 0 with a BaseCpuException, 1 with a CpuMemoryAccException, 2 with none
// (a null exception for types 0 and 1 is treated as type 2).
SimulationErrorNotice DescribeSimulationError(int32_t errorType, const void* exception,
                                              uint32_t pc);
