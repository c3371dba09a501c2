// Whether a device plug-in keeps a place of its own window in the settings: the LCD
// panel under software\torvane\GLIMRA and the display controller under
// software\torvane\Vantor, each as "Mx1", "Mx2", "My1", "My2". A place that was stored
// wins over the first-start placement; the plug-in itself restores it.
#pragma once

// True when all four values of a_zKey are readable numbers.
bool HasStoredDevicePlace(const char* a_zKey);
