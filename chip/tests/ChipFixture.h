// A chip on the heap with recording devices installed, powered on, and an empty call log:
// the starting point of the register and clocking tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "chip/Chip.h"
#include "chip/tests/RecordingDevices.h"

class ChipFixture : public ::testing::Test {
protected:
    std::unique_ptr<Chip> chip = std::make_unique<Chip>();
    RecordingDevices devices;
    uint8_t* m = chip->ChipMemory;

    void SetUp() override
    {
        devices.Install(*chip);
        chip->PowerOnReset();
        devices.log.Clear();
    }

    // Stores a byte into a register the way the program does, and commits it.
    void Write(uint32_t a_address, uint8_t a_value)
    {
        m[a_address] = a_value;
        chip->CommitWrite(a_address);
    }

    const std::vector<std::string>& Calls() const { return devices.log.calls; }
};
