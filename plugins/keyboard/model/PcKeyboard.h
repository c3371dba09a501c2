// PcKeyboard: the PC keyboard as the plug-in reads it — 256 key states indexed by PC
// set-1 scan code (0xE0-prefixed keys at code + 128), bit 7 set while a key is down.
// A read can fail the ways the platform's input service reports; Scan retries the first
// two after acquiring again.
#pragma once

#include <cstdint>

enum class KeyboardRead {
    Ok,
    Lost,              // access to the device was lost
    NotAcquired,       // the device must be acquired first
    Pending,           // no data yet
    AcquiredElsewhere, // someone else holds the device
    Failed,            // anything else
};

class PcKeyboard {
public:
    virtual ~PcKeyboard() = default;
    virtual bool Acquire() = 0;
    virtual void Unacquire() = 0;
    virtual KeyboardRead Read(uint8_t (&a_states)[256]) = 0;
    // A count that changes whenever what Read gives may have changed (a key went down or
    // up, the keyboard was acquired or released). Scan runs at every port sample, so it
    // reads the states again only when the count moved. 0: the keyboard keeps no count
    // and is read every time.
    virtual uint64_t StateCount() const { return 0; }
};
