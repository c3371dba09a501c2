// A Machine running test firmware with a history over it, and an LCD device whose state
// is how often and why it was refreshed, so that a replay must refresh exactly as the
// machine did. The driving helpers do what the debugger does around runs and steps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cpu/Machine.h"
#include "history/History.h"
#include "tests/ChipFirmware.h"
#include "state/MachineCompare.h"
#include "utility/ByteStream.h"

// The LCD: counts its refreshes, as bytes through IDeviceStates.
struct CountingLcd {
    ISimIOLcd base;
    uint32_t periodic = 0;
    uint32_t now = 0;

    static SimIOBool Refresh(ISimIOLcd* a_self, int32_t a_reason)
    {
        auto* self = reinterpret_cast<CountingLcd*>(a_self);
        (a_reason == SIMIO_REFRESH_PERIODIC ? self->periodic : self->now) += 1;
        return 1;
    }
    static constexpr ISimIOLcdVtbl kTable = {
        [](ISimIOLcd*, SimIOInterfaceId, void** out) -> SimIOBool { *out = nullptr; return 0; },
        [](ISimIOLcd*, int32_t) -> SimIOBool { return 1; },
        [](ISimIOLcd*, int32_t) -> SimIOBool { return 1; },
        [](ISimIOLcd*, uint32_t, uint32_t) {},
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, SimIOBool) {},
        &Refresh,
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, int32_t, int32_t) -> SimIOBool { return 1; },
        [](ISimIOLcd*) -> SimIOBool { return 1; },
        [](ISimIOLcd*, int32_t) {},
        [](ISimIOLcd*, SimIOBool) {},
        [](ISimIOLcd*, const char*) {},
    };
};

// The keyboard: "pc" stands for the PC keyboard (the user's hands, changed at any time);
// a Scan takes it over when it changed since the last look and pulls the pins of the held
// keys low. A restored state holds until the PC keyboard changes again.
struct FakeKeyboard {
    ISimIOKey base;
    Chip* chip = nullptr;
    uint8_t pc = 0;
    uint32_t pcChanges = 0;
    uint8_t held = 0;
    uint32_t seenChanges = 0;

    void Press(uint8_t a_keys)
    {
        pc = a_keys;
        ++pcChanges;
    }
    static void Scan(ISimIOKey* a_self)
    {
        auto* self = reinterpret_cast<FakeKeyboard*>(a_self);
        if (self->seenChanges != self->pcChanges) {
            self->held = self->pc;
            self->seenChanges = self->pcChanges;
        }
        self->chip->ChipMemory[REG_PA] &= uint8_t(~self->held);
    }
    static constexpr ISimIOKeyVtbl kTable = {
        [](ISimIOKey*, SimIOInterfaceId, void** out) -> SimIOBool { *out = nullptr; return 0; },
        &Scan,
        [](ISimIOKey*, int32_t, int32_t, int32_t) {},
        [](ISimIOKey*) {},
        [](ISimIOKey*) {},
    };
};

class LcdStates final : public IDeviceStates {
public:
    LcdStates(CountingLcd& a_lcd, FakeKeyboard& a_keyboard) : m_lcd(a_lcd), m_keyboard(a_keyboard) {}
    size_t DeviceCount() const override { return 2; }
    std::string DeviceName(size_t a_i) const override { return a_i == 0 ? "Lumsel" : "keyboard"; }
    std::string DeviceAspect(size_t) const override { return "picture"; }
    bool Save(size_t a_i, DeviceState& a_state) override
    {
        ByteWriter out;
        if (a_i == 0) {
            out.Put<uint32_t>(m_lcd.periodic);
            out.Put<uint32_t>(m_lcd.now);
        } else {
            out.Put<uint8_t>(m_keyboard.held);
        }
        a_state.version = 1;
        a_state.bytes = std::move(out.Bytes());
        return true;
    }
    bool CanRestore(size_t) const override { return true; }
    bool Restore(size_t a_i, const DeviceState& a_state) override
    {
        ByteReader in(a_state.bytes.data(), a_state.bytes.size());
        if (a_i == 1) {
            const uint8_t held = in.Get<uint8_t>();
            if (!in.Done()) return false;
            m_keyboard.held = held;
            m_keyboard.seenChanges = m_keyboard.pcChanges;
            return true;
        }
        const uint32_t periodic = in.Get<uint32_t>();
        const uint32_t now = in.Get<uint32_t>();
        if (!in.Done()) return false;
        m_lcd.periodic = periodic;
        m_lcd.now = now;
        return true;
    }

private:
    CountingLcd& m_lcd;
    FakeKeyboard& m_keyboard;
};

class HistoryFixture : public ::testing::Test {
protected:
    HistoryFixture() : m_devices(m_lcd, m_keyboard)
    {
        m_machine.GetChip().Devices.Lcd = &m_lcd.base;
        m_keyboard.chip = &m_machine.GetChip();
        m_machine.GetChip().Devices.Key = &m_keyboard.base;
        m_machine.GetRunControl().SetSliceEndedCallback(&History::SliceEnded, &m_history);
        m_machine.GetRunControl().SetResetCallback(&History::ResetServed, &m_history);
    }

    Chip& GetChip() { return m_machine.GetChip(); }

    void Load(const chip_firmware::Code& a_firmware)
    {
        chip_firmware::Prepare(GetChip(), a_firmware);
        m_history.Restart();
    }

    // A debug run as the debugger makes it, unpaced, ended by its own cycle count.
    RunEnd Run(uint64_t a_cycles)
    {
        m_history.BeforeRun();
        RunOptions run;
        run.paced = false;
        run.cycleLimit = a_cycles;
        const RunEnd end = m_machine.GetRunControl().RunOnThisThread(run);
        m_history.AfterRun();
        return end;
    }
    void Step()
    {
        m_history.BeforeStep();
        m_machine.GetRunControl().SingleStep();
        m_history.AfterStep();
    }
    MachineSnapshot Capture() { return CaptureMachine(GetChip(), &m_devices); }

    CountingLcd m_lcd{{&CountingLcd::kTable}};
    FakeKeyboard m_keyboard{{&FakeKeyboard::kTable}};
    LcdStates m_devices;
    Machine m_machine;
    History m_history{m_machine, &m_devices, HistoryLimits{100'000'000, size_t(256) << 20, 50'000}};
};
