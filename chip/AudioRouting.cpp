// Audio routing: TMRCTL bit 7 and PWM_CTL choose the AudioMode, which switches the sound
// device's two enables (M, S), the tone channels (enable E0/E1, output O0/O1) and the
// DAC channels (D0-D2) in a fixed order per mode.
#include "chip/Chip.h"

namespace {

enum RouteStep : uint8_t {
    END,
    M_ON, M_OFF, S_ON, S_OFF,
    E0_ON, E0_OFF, E1_ON, O1_ON, O1_OFF,
    D0_ON, D0_OFF, D1_ON, D2_OFF,
    D8, // DIVIDER bit 3: D2 on and O0 off, else D2 off and O0 on
};

struct AudioRoute {
    uint8_t mode;
    RouteStep steps[9];
};

constexpr AudioRoute SOUND_OFF_ROUTE = {10, {S_OFF, M_OFF}};       // TMRCTL bit 7 clear
constexpr AudioRoute PWM_BIT3_ROUTE = {2, {M_ON, S_OFF, D0_OFF, D1_ON, D2_OFF}};

// Indexed by PWM_CTL bits 1, 2 (index bits 0, 1) and bit 4 (index bit 2).
constexpr AudioRoute PWM_ROUTES[8] = {
    /* 0x00 */ {8, {M_ON, S_ON, E0_OFF, D8, O1_OFF, D0_OFF, D1_ON}},
    /* 0x02 */ {3, {M_ON, S_ON, E0_ON, D8, O1_OFF, D0_OFF, D1_ON}},
    /* 0x04 */ {0, {M_ON, S_OFF, D0_ON, D1_ON, D2_OFF}},
    /* 0x06 */ {1, {M_ON, S_OFF, D0_ON, D1_ON, D2_OFF}},
    /* 0x10 */ {6, {M_ON, S_ON, E0_ON, D8, O1_OFF, D0_OFF, D1_ON}},
    /* 0x12 */ {9, {M_OFF, S_OFF}},
    /* 0x14 */ {5, {M_ON, S_ON, E0_ON, D8, E1_ON, O1_ON, D0_OFF, D1_ON}},
    /* 0x16 */ {4, {M_ON, S_ON, E0_ON, D8, O1_ON, E1_ON, D0_OFF, D1_ON}},
};

} // namespace

void Chip::UpdateAudioRouting()
{
    const uint8_t pwm = ChipMemory[REG_PWM_CTL];
    const AudioRoute* route;
    if (!(ChipMemory[REG_TMRCTL] & 0x80))
        route = &SOUND_OFF_ROUTE;
    else if (pwm & 0x08)
        route = &PWM_BIT3_ROUTE;
    else
        route = &PWM_ROUTES[((pwm >> 1) & 3) | ((pwm >> 2) & 4)];
    Per.AudioMode = route->mode;

    const bool dac2Tone = ChipMemory[REG_DIVIDER] & 0x08;
    ISimIOSoundTimer* tone0 = Devices.SoundTimer[0];
    ISimIOSoundTimer* tone1 = Devices.SoundTimer[1];
    for (RouteStep step : route->steps) {
        switch (step) {
        case END: return;
        case M_ON: SIMIO_CALL(Devices.Sound, EnableMain, 1); break;
        case M_OFF: SIMIO_CALL(Devices.Sound, EnableMain, 0); break;
        case S_ON: SIMIO_CALL(Devices.Sound, EnableSub, 1); break;
        case S_OFF: SIMIO_CALL(Devices.Sound, EnableSub, 0); break;
        case E0_ON: SIMIO_CALL(tone0, Enable, 1); break;
        case E0_OFF: SIMIO_CALL(tone0, Enable, 0); break;
        case E1_ON: SIMIO_CALL(tone1, Enable, 1); break;
        case O1_ON: SIMIO_CALL(tone1, EnableOutput, 1); break;
        case O1_OFF: SIMIO_CALL(tone1, EnableOutput, 0); break;
        case D0_ON: SIMIO_CALL(Devices.SoundChannel[0], Enable, 1); break;
        case D0_OFF: SIMIO_CALL(Devices.SoundChannel[0], Enable, 0); break;
        case D1_ON: SIMIO_CALL(Devices.SoundChannel[1], Enable, 1); break;
        case D2_OFF: SIMIO_CALL(Devices.SoundChannel[2], Enable, 0); break;
        case D8:
            SIMIO_CALL(Devices.SoundChannel[2], Enable, dac2Tone ? 1 : 0);
            SIMIO_CALL(tone0, EnableOutput, dac2Tone ? 0 : 1);
            break;
        }
    }
}
