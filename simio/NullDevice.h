// The host's null devices: do-nothing objects that answer for every device slot until a
// plug-in replaces them. Operations that return a truth value return false; the display
// controller's Read, Write, Reserved3 and SetTimer return "not implemented".
//
// The first object implements the LCD, view, config, key, display and the older sound
// layout {6,2,0}; the second implements ISimIOSound {6,3,0}. Both are stateless.
#pragma once

#include "simio/SimIO.h"

ISimIOLcd* NullDeviceLcd();
ISimIOView* NullDeviceView();
ISimIOConfig* NullDeviceConfig();
ISimIOKey* NullDeviceKey();
ISimIODisplay* NullDeviceDisplay();
ISimIOSound* NullDeviceOldSound();
ISimIOSound* NullDeviceSound();

// The null devices' keyboard Scan and sound AdvanceCycles, which do nothing: the run loop
// compares a device's operation with these and leaves out calls that would do nothing.
extern void (*const g_nullKeyScan)(ISimIOKey*);
extern void (*const g_nullSoundAdvanceCycles)(ISimIOSound*, int32_t);
