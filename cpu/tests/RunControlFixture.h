// A Machine with recording stand-ins for what the run control talks to: the error
// handler, the LCD device, the clock-status and run-ended callbacks. The recorders take a
// lock because a run thread calls them while the test thread reads.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include "cpu/Machine.h"
#include "cpu/SimulationError.h"

struct RecordedError {
    int32_t type;
    int32_t code;              // type 0
    CpuMemoryAccException mem; // type 1
    std::string text;          // what the user would read
};

struct ClockCall {
    uint32_t status;
    bool haltedAtCall;
};

class MachineFixture : public ::testing::Test {
protected:
    MachineFixture()
    {
        chip.Errors.callback = &OnError;
        chip.Errors.context = this;
        m_lcd.owner = this;
        chip.Devices.Lcd = &m_lcd.base;
        run.SetClockStatusCallback(&OnClockStatus, this);
        run.SetRunEndedCallback(&OnRunEnded, this);
    }
    // A run thread left behind by a failed assertion must not outlive the recorders.
    ~MachineFixture() override { run.StopRun(); }

    // Bytes straight into chip memory (ROM included), as a loaded image would put them.
    void Load(uint16_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes) chip.ChipMemory[address++] = b;
    }

    // Power-on reset with the reset vector at start; a known stack and no interrupts.
    void PowerOnAt(uint16_t start)
    {
        Load(0xFFFC, {uint8_t(start & 0xFF), uint8_t(start >> 8)});
        chip.PowerOnReset();
        chip.Cpu.SP = 0xFF;
        chip.Cpu.I = true;
    }

    // Waits (generously) until `count` runs have ended; then joins the run thread.
    bool WaitForRunEnds(int count = 1)
    {
        if (!Eventually([&] { return runEnds.load() >= count; })) return false;
        run.StopRun();
        return true;
    }

    template <class Condition>
    static bool Eventually(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<RecordedError> Errors()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }
    std::vector<int32_t> Refreshes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_refreshes;
    }
    std::vector<ClockCall> ClockCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clockCalls;
    }

    Machine machine;
    Chip& chip = machine.GetChip();
    RunControl& run = machine.GetRunControl();
    BreakPointList& breakPoints = machine.GetBreakPoints();
    std::atomic<int> runEnds{0};
    std::atomic<int> periodicRefreshes{0};

    void AddBreakPoint(uint32_t address, bool enabled = true)
    {
        BreakPointInfo info{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED, address, nullptr,
                            uint8_t(enabled)};
        ASSERT_EQ(breakPoints.AddBreakPoint(&info), BP_S_OK);
    }

private:
    static MachineFixture& Self(void* context) { return *static_cast<MachineFixture*>(context); }

    static void OnError(int32_t type, const void* exception, void* context)
    {
        MachineFixture& self = Self(context);
        RecordedError e{type, 0, {}, {}};
        if (type == ERROR_TYPE_BASE) e.code = static_cast<const BaseCpuException*>(exception)->code;
        if (type == ERROR_TYPE_MEMORY) e.mem = *static_cast<const CpuMemoryAccException*>(exception);
        e.text = DescribeSimulationError(type, exception, self.chip.Cpu.PC).text;
        std::lock_guard<std::mutex> lock(self.m_mutex);
        self.m_errors.push_back(e);
    }
    static void OnClockStatus(uint32_t status, void* context)
    {
        MachineFixture& self = Self(context);
        std::lock_guard<std::mutex> lock(self.m_mutex);
        self.m_clockCalls.push_back({status, self.chip.Per.Halted});
    }
    static void OnRunEnded(void* context)
    {
        Self(context).runEnds.fetch_add(1);
    }

    // An LCD device that only records its refreshes.
    struct RecordingLcd {
        ISimIOLcd base;
        MachineFixture* owner;
    };
    static SimIOBool LcdRefresh(ISimIOLcd* self, int32_t reason)
    {
        MachineFixture& f = *reinterpret_cast<RecordingLcd*>(self)->owner;
        {
            std::lock_guard<std::mutex> lock(f.m_mutex);
            f.m_refreshes.push_back(reason);
        }
        if (reason == SIMIO_REFRESH_PERIODIC) f.periodicRefreshes.fetch_add(1);
        return 1;
    }
    static constexpr ISimIOLcdVtbl kLcdTable = {
        [](ISimIOLcd*, SimIOInterfaceId, void** out) -> SimIOBool { *out = nullptr; return 0; },
        [](ISimIOLcd*, int32_t) -> SimIOBool { return 1; },
        [](ISimIOLcd*, int32_t) -> SimIOBool { return 1; },
        [](ISimIOLcd*, uint32_t, uint32_t) {},
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, SimIOBool) {},
        &LcdRefresh,
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, int32_t, int32_t) -> SimIOBool { return 1; },
        [](ISimIOLcd*) -> SimIOBool { return 1; },
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, SimIOBool) {},
        [](ISimIOLcd*, const char*) {},
    };

    std::mutex m_mutex;
    std::vector<RecordedError> m_errors;
    std::vector<int32_t> m_refreshes;
    std::vector<ClockCall> m_clockCalls;
    RecordingLcd m_lcd{{&kLcdTable}, nullptr};
};
