// The host's do-nothing sound timer and sound channel objects. A sound device may keep
// them or put its own objects in their place at start-up.
#pragma once

#include "simio/SimIO.h"

ISimIOSoundTimer* DefaultSoundTimer();
ISimIOSoundChannel* DefaultSoundChannel();
