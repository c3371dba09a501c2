// Clock: the millisecond tick count the run control measures a run's length with.
//
// Monotonic, so that a change of the system time during a run cannot give a negative or
// huge run length. Wraps after about 49 days, like the 32-bit length it feeds.
#pragma once

#include <chrono>
#include <cstdint>

inline uint32_t NowMilliseconds()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
