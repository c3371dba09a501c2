// ISampleSink: where the synthesis hands its finished samples, a block at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class ISampleSink {
public:
    virtual ~ISampleSink() = default;
    // a_count signed 16-bit mono samples at the synthesis' sample rate, oldest first.
    virtual void Write(const int16_t* a_pSamples, size_t a_count) = 0;
};
