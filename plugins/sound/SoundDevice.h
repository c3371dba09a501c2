// Aurix30, the sound device: for now a silent one. It accepts every call the host makes,
// leaves the chip's tone and DAC objects in their places (so the chip keeps driving its
// own do-nothing objects), accepts any chip and reads nothing from the project file.
//
// The library serves one object, which answers QueryInterface for
//     {0,0,0}, {6,3,0} -> ISimIOSound      {4,2,0} -> ISimIOConfig
#pragma once

#include "simio/SimIO.h"

// The device's one object, as its root interface.
ISimIOSound* SoundDeviceObject();
