// The two kinds of option report: mode 0 for the register window, mode 1 for Print and
// Save, which adds the header lines.
#pragma once

constexpr int REPORT_MODE_WINDOW = 0;
constexpr int REPORT_MODE_PRINT = 1;
