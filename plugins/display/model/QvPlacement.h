// Where the QV5820 window was: its screen rectangle, kept per user in the settings store
// under software\torvane\Vantor as "Mx1", "Mx2", "My1", "My2" (left, right, top, bottom).
// A store that cannot be opened or written is ignored.
#pragma once

#include <optional>

#include "simio/SimIO.h"

// The saved rectangle, or nothing when any of the four values is missing or unreadable.
std::optional<SimIORect> LoadQvPlacement();
void SaveQvPlacement(const SimIORect& a_rect);
