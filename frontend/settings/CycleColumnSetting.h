// The "Cycle Column" choice of the View menu (the listing shows each line's cycles from the
// profile), kept per user as "CycleColumn" under software\torvane\Tevrin, read and written
// on its own like "LiveUpdate".
#pragma once

// Off unless the store says 1; a store that cannot be read leaves it off.
bool LoadCycleColumnSetting();
// A store that cannot be written loses the choice silently.
void SaveCycleColumnSetting(bool a_bOn);
