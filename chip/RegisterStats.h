// Register usage statistics: which I/O registers the program has set since the last
// power-on reset, and how often it has written each one with a plain store.
#pragma once

#include <cstdint>

constexpr uint32_t STAT_REGISTER_COUNT = 38; // registers 0x00-0x25

class RegisterStats {
public:
    // One counted write of register reg (0x00-0x25).
    void CountWrite(uint32_t reg)
    {
        if (reg < STAT_REGISTER_COUNT) {
            m_counts[reg]++;
            m_written[reg] = true;
        }
    }
    // The registers never set (ascending), leaving out those that need no set-up;
    // at most 30. Returns the number written to out.
    int NeverSetList(uint8_t out[30]) const;
    const uint32_t* WriteCounts() const { return m_counts; }
    uint32_t WriteCountCount() const { return STAT_REGISTER_COUNT; }
    void ResetWriteCounts();
    void ClearWrittenFlags();
    bool IsWritten(uint32_t reg) const { return reg < STAT_REGISTER_COUNT && m_written[reg]; }
    // One register's flag and count as a saved machine state had them.
    void Restore(uint32_t reg, bool written, uint32_t count)
    {
        if (reg < STAT_REGISTER_COUNT) {
            m_written[reg] = written;
            m_counts[reg] = count;
        }
    }

private:
    bool m_written[STAT_REGISTER_COUNT] = {};
    uint32_t m_counts[STAT_REGISTER_COUNT] = {};
};
