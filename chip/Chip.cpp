#include "chip/Chip.h"

#include <cstring>

#include "chip/SoundDefaults.h"
#include "simio/NullDevice.h"

Chip::Chip()
{
    // The content of never-written bytes is not defined by the chip; clear them so that
    // two runs of the same program see the same memory.
    std::memset(ChipMemory, 0, sizeof ChipMemory);
    std::memset(ProgramImage, 0, sizeof ProgramImage);
    Devices.Key = NullDeviceKey();
    Devices.Lcd = NullDeviceLcd();
    Devices.Sound = NullDeviceSound();
    Devices.Display = NullDeviceDisplay();
    for (auto& t : Devices.SoundTimer) t = DefaultSoundTimer();
    for (auto& c : Devices.SoundChannel) c = DefaultSoundChannel();
}

void SimulationErrorSink::ReportCurrentException() const noexcept
{
    if (callback == nullptr) return;
    try {
        throw;
    } catch (const BaseCpuException& e) {
        callback(ERROR_TYPE_BASE, &e, context);
    } catch (const CpuMemoryAccException& e) {
        callback(ERROR_TYPE_MEMORY, &e, context);
    } catch (...) {
        callback(ERROR_TYPE_FAIL, nullptr, context);
    }
}
