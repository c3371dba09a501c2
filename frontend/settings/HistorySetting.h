// How much of the past the debugger keeps for Step Back and Reverse Run, per user under
// software\torvane\Tevrin: "HistoryMegacycles" (default 100, the last 100 M cycles) and
// "HistoryMegabytes" (default 256, the memory the history may take). Read on their own,
// outside the settings tree's fixed order; a value that is missing, 0 or unreadable gives
// the default.
#pragma once

#include "history/HistoryLimits.h"

inline constexpr char REG_VAL_HISTORY_MEGACYCLES[] = "HistoryMegacycles";
inline constexpr char REG_VAL_HISTORY_MEGABYTES[] = "HistoryMegabytes";

HistoryLimits LoadHistorySetting();
