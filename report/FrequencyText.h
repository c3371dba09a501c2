// A rate in Hz as the option report shows it: up to 1000 "%dHz"; up to 1,000,000
// "%.2fKHz" (so 1,000,000 reads "1000.00KHz"); above "%.2fMHz" (8,000,000 reads "8.00MHz").
#pragma once

#include <cstdint>
#include <string>

std::string FrequencyText(uint32_t a_hz);
