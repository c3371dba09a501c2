// The "Live Update" choice of the View menu, kept per user as "LiveUpdate" under
// software\torvane\Tevrin. It is read and written on its own, outside the settings tree's
// fixed order, so that a tree written before the choice existed loads as it always did.
#pragma once

// On unless the store says 0; a store that cannot be read leaves it on.
bool LoadLiveUpdateSetting();
// A store that cannot be written loses the choice silently.
void SaveLiveUpdateSetting(bool a_bOn);
