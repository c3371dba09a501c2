// WatchProbe: where the debug executor notes the data accesses a watchpoint may care about.
//
// The watchpoint engine (cpu/WatchpointSet.h) arms the probe with two tables of one bit
// per CPU address, one for reads and one for writes: a bit is set wherever an access can
// reach a watched byte (through any of the RAM's views). The debug executor tests the
// table only when it is armed, so with no watchpoints a data access costs one predictable
// branch; the fast executor never looks. A noted access waits here until the step is
// over, when the engine decides whether it stops the run; the step's own writes are then
// committed, so the new value can be read from memory.
#pragma once

#include <cstdint>

struct WatchAccess {
    uint16_t address;
    uint16_t pc;        // the instruction that accessed, or the PC an interrupt entry pushed
    uint8_t write;      // 1 for a write
    uint8_t interrupt;  // 1 for the pushes of an interrupt entry
    uint8_t old;        // a write: the byte before it
    uint8_t value;      // the byte read, or the byte the CPU stored
};

struct WatchProbe {
    static constexpr uint32_t CAPACITY = 8; // an instruction makes at most 4 data accesses

    const uint64_t* readHot = nullptr;  // null: no read is watched
    const uint64_t* writeHot = nullptr; // null: no write is watched
    uint32_t pending = 0;
    WatchAccess accesses[CAPACITY] = {};

    static bool Hot(const uint64_t* a_table, uint32_t a_address)
    {
        return ((a_table[(a_address >> 6) & 0x3FF] >> (a_address & 63)) & 1) != 0;
    }
    void Arm(const uint64_t* a_readHot, const uint64_t* a_writeHot)
    {
        readHot = a_readHot;
        writeHot = a_writeHot;
        pending = 0;
    }
    void Disarm() { Arm(nullptr, nullptr); }

    void NoteRead(uint16_t a_address, uint8_t a_value, uint16_t a_pc)
    {
        if (Hot(readHot, a_address)) Note({a_address, a_pc, 0, 0, 0, a_value});
    }
    void NoteWrite(uint16_t a_address, uint8_t a_old, uint8_t a_value, uint16_t a_pc, bool a_interrupt)
    {
        if (Hot(writeHot, a_address)) Note({a_address, a_pc, 1, uint8_t(a_interrupt), a_old, a_value});
    }

private:
    void Note(const WatchAccess& a_access)
    {
        if (pending < CAPACITY) accesses[pending++] = a_access;
    }
};
