#include "cpu/SimulationError.h"

#include <cstdio>

#include "chip/CpuExceptions.h"
#include "chip/MemoryAccessMessage.h"

namespace {

std::string FormatAddress(const char* format, uint32_t address)
{
    char text[80];
    std::snprintf(text, sizeof text, format, unsigned(address & 0xFFFF));
    return text;
}

SimulationErrorNotice Warning(const char* caption, std::string text, bool postStop)
{
    return SimulationErrorNotice{true, caption, std::move(text), postStop};
}

} // namespace

SimulationErrorNotice DescribeSimulationError(int32_t errorType, const void* exception,
                                              uint32_t pc)
{
    if (errorType == ERROR_TYPE_BASE && exception != nullptr) {
        switch (static_cast<const BaseCpuException*>(exception)->code) {
        case INVALID_OPCODE:
            return Warning(ERROR_CAPTION, FormatAddress(INVALID_OPCODE_FORMAT, pc), true);
        case TIMER_UNAVAILABLE:
            return Warning(ERROR_CAPTION, TIMER_UNAVAILABLE_TEXT, true);
        case CLOCK_SOURCE_OFF:
            return Warning(ERROR_CAPTION, CLOCK_SOURCE_OFF_TEXT, true);
        default:
            return SimulationErrorNotice{};
        }
    }
    if (errorType == ERROR_TYPE_MEMORY && exception != nullptr) {
        // The run's own end posts the stop command; a memory edit has nothing to stop.
        const auto& e = *static_cast<const CpuMemoryAccException*>(exception);
        return Warning(MEMORY_ACCESS_CAPTION, MemoryAccessMessage(e), false);
    }
    // An exception of no known kind: say where it happened, and stop like the known ones
    // do; the catcher ends the step or the run either way.
    return Warning(ERROR_CAPTION, FormatAddress(UNKNOWN_FAILURE_FORMAT, pc), true);
}
