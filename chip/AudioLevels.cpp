// The two sound level registers: DAC (0x1F) and 0x25 set tone or DAC channel levels,
// depending on the AudioMode that PWM_CTL and TMRCTL chose.
#include "chip/Chip.h"

namespace {

// A 6-bit magnitude with bit 6 as its sign.
inline int32_t SignedLevel(uint8_t v)
{
    const int32_t s = v & 0x3F;
    return (v & 0x40) ? -s : s;
}

} // namespace

void Chip::WriteDacLevel(uint8_t v)
{
    switch (Per.AudioMode) {
    case 0:
    case 3:
    case 6:
    case 8:
        SIMIO_CALL(Devices.SoundTimer[0], SetLevel, (v >> 3) * 16);
        break;
    case 1:
        SIMIO_CALL(Devices.SoundChannel[0], SetLevel, SignedLevel(v) * 4, 0);
        break;
    case 4:
    case 5:
        SIMIO_CALL(Devices.SoundTimer[0], SetLevel, (v & 0x0F) * 16);
        SIMIO_CALL(Devices.SoundTimer[1], SetLevel, (v >> 4) * 16);
        break;
    default: // 2, 7, 9, 10
        break;
    }
}

void Chip::WriteSecondDacLevel(uint8_t v)
{
    switch (Per.AudioMode) {
    case 2:
        SIMIO_CALL(Devices.SoundChannel[1], SetLevel, v * 8, 0);
        break;
    case 1:
    case 3:
    case 4:
    case 5:
        SIMIO_CALL(Devices.SoundChannel[1], SetLevel, SignedLevel(v) * 4, 0);
        break;
    default:
        break;
    }
}
