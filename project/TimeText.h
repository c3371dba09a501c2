// The text of the "Time" command: the cycle counter over the last run's length in
// milliseconds, "%d/%d*1000", so that the user can read the simulated speed (cycles per
// second).
#pragma once

#include <cstdint>
#include <string>

// Both figures are unsigned counters and are shown as such: a cycle count beyond 2^31
// reads as its true value, not as a negative number.
std::string TimeText(uint32_t a_cycles, uint32_t a_milliseconds);
