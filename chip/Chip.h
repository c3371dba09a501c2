// Chip: one simulated Zq chip — its 64 KB address space (ChipMemory), the 256 KB program
// image it is filled from, the CPU registers, the peripheral state, the register usage
// statistics and the links to the device plug-ins that stand in for the hardware.
//
// The chip model in one place:
//   - ChipMemory is indexed by CPU address. 0x00-0x39 is the register window, RAM
//     (RAM_SIZE bytes, canonical copy at 0x1800) is also seen as the zero page
//     (0x80-0xFF), the stack page (0x100-0x1FF) and two nibble views (0x800, 0x1000),
//     0x4000-0x7FFF is the bank window and 0x8000-0xFFFF the fixed ROM.
//   - The executor reads ChipMemory directly; before a data read it calls PrepareRead
//     (access check and the read side effects of the port and display registers) and it
//     stores bytes raw. CommitWrite then applies a stored byte's side effects: RAM views,
//     nibble rules, register write effects and device calls. Everything outside the
//     executor writes through WriteByte.
//   - Devices are reached only through the plug-in ABI tables of SimIO.h. Until a plug-in
//     is bound, the built-in null devices answer.
//
// A Chip is large (over 320 KB): make it on the heap. Nothing here is shared between two
// Chip objects, so tests, the debugger and the headless runner each make their own.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "chip/CpuExceptions.h"
#include "chip/CpuState.h"
#include "chip/PeripheralState.h"
#include "chip/RegisterStats.h"
#include "chip/WatchProbe.h"
#include "simio/SimIO.h"

constexpr uint32_t RAM_SIZE = 0x380;
constexpr uint32_t CHIP_MEMORY_SIZE = 0x10000;
constexpr uint32_t PROGRAM_IMAGE_SIZE = 0x40000;
constexpr uint32_t BANK_SIZE = 0x4000;
constexpr uint32_t REGISTER_COUNT = 0x26; // registers with reset values: 0x00-0x25
constexpr uint32_t LAST_REGISTER = 0x39;

constexpr uint32_t RAM_BASE = 0x1800;
constexpr uint32_t ZERO_PAGE_BASE = 0x80;
constexpr uint32_t STACK_PAGE_BASE = 0x100;
constexpr uint32_t LOW_NIBBLE_BASE = 0x800;
constexpr uint32_t HIGH_NIBBLE_BASE = 0x1000;
constexpr uint32_t BANK_WINDOW_BASE = 0x4000;
constexpr uint32_t ROM_BASE = 0x8000;
constexpr uint32_t RESET_VECTOR = 0xFFFC;
constexpr uint32_t IRQ_VECTOR = 0xFFFE;

// Register addresses.
enum ChipRegister : uint32_t {
    REG_TEST = 0x00, REG_PA = 0x01, REG_PAWK = 0x02, REG_PATYP = 0x03, REG_PAIO = 0x04,
    REG_PB = 0x05, REG_PBTYP = 0x06, REG_PC = 0x07, REG_PCIO = 0x08, REG_PCSEG = 0x09,
    REG_PD = 0x0A, REG_PDIO = 0x0B, REG_PADF0 = 0x0C, REG_PADF1 = 0x0D, REG_IER = 0x0E,
    REG_ISR = 0x0F, REG_TMR0L = 0x10, REG_TMR0H = 0x11, REG_TMR1 = 0x12, REG_TMR2 = 0x13,
    REG_TMR3L = 0x14, REG_TMR3H = 0x15, REG_TMRCTL = 0x16, REG_TMRCLK = 0x17,
    REG_DIVIDER = 0x18, REG_LCD_CTL = 0x19, REG_LCD_COM = 0x1A, REG_LCD_ADDR = 0x1B,
    REG_WDT = 0x1C, REG_SYSTEM = 0x1D, REG_HALT = 0x1E, REG_DAC = 0x1F, REG_PWM_CTL = 0x20,
    REG_LCD_FRAME = 0x21, REG_BANK = 0x23, REG_DAC2 = 0x25,
};

// The interrupt bits that exist (IER and ISR share the layout).
constexpr uint8_t IRQ_MASK = 0x77;

// Interrupt request bits of ISR (0x0F) and IrqLatch; IER (0x0E) enables them alike.
constexpr uint8_t IRQ_BASE_TIMER = 1u << 0;
constexpr uint8_t IRQ_TIMER0 = 1u << 1;
constexpr uint8_t IRQ_TIMER1 = 1u << 2;
constexpr uint8_t IRQ_PORT_A = 1u << 4;   // port A pins (0-6 while PA7 is the external input)
constexpr uint8_t IRQ_EXTERNAL = 1u << 5; // PA7 as external interrupt input
constexpr uint8_t IRQ_LCD_FRAME = 1u << 6;

// The register reset tables, indexed by address 0x00-0x25: which bits have a defined
// reset value, those values, and the bits that always read 1 after a write. The reset
// rule: byte = (byte AND NOT mask) OR (value AND mask) OR read-as-one.
extern const uint8_t g_resetMask[REGISTER_COUNT];
extern const uint8_t g_resetValue[REGISTER_COUNT];
extern const uint8_t g_readAsOne[REGISTER_COUNT];

// Access rights of every address, precomputed from the ordered access table
// (0 where no entry holds the address).
struct AccessRightsTable {
    uint8_t rights[CHIP_MEMORY_SIZE];
};
extern const AccessRightsTable g_accessRights;

// The fewest cycles whose advance in one piece raises an event of some source; UINT64_MAX
// when no source runs. Timer 1 counting timer 0 overflows and the watchdog count other
// sources' events and have no time of their own.
uint64_t CyclesToNextEvent(const PeripheralState& a_p);

// Settles the sources at once and schedules their next event when it goes out of scope:
// around everything that changes rates, enables, reloads or counts.
class ScheduleAfterChange {
public:
    explicit ScheduleAfterChange(class Chip& a_chip);
    ~ScheduleAfterChange();
    ScheduleAfterChange(const ScheduleAfterChange&) = delete;
    ScheduleAfterChange& operator=(const ScheduleAfterChange&) = delete;

private:
    class Chip& m_chip;
};

// Addresses whose read has a side effect: 0x01, 0x07, 0x0A (ports), 0x34, 0x36 (display).
// The timer count registers 0x10-0x13 too: a read settles the sources first, so that it
// shows the exact count.
constexpr uint64_t READ_EFFECT_ADDRESSES = (1ull << 0x01) | (1ull << 0x07) | (1ull << 0x0A) | (1ull << 0x10) |
                                           (1ull << 0x11) | (1ull << 0x12) | (1ull << 0x13) | (1ull << 0x34) |
                                           (1ull << 0x36);

// Where the register logic sends what the devices must hear. The host binding points
// these at the plug-ins' interfaces; a sound plug-in may replace the five sound objects.
struct DeviceLinks {
    ISimIOKey* Key = nullptr;
    ISimIOLcd* Lcd = nullptr;
    ISimIOSound* Sound = nullptr;
    ISimIODisplay* Display = nullptr;
    ISimIOSoundTimer* SoundTimer[2] = {};     // tone channels 0 and 1
    ISimIOSoundChannel* SoundChannel[3] = {}; // DAC 0, 1, 2
};

class Chip {
public:
    Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    uint8_t ChipMemory[CHIP_MEMORY_SIZE];
    uint8_t ProgramImage[PROGRAM_IMAGE_SIZE];
    CpuState Cpu;
    PeripheralState Per;
    RegisterStats Stats;
    DeviceLinks Devices;
    SimulationErrorSink Errors;
    std::minstd_rand Random;
    // The data accesses of the current step that watchpoints may care about (debug form).
    WatchProbe Watch;

    // ---- memory map ---------------------------------------------------------------
    // Throws CpuMemoryAccException unless the access table allows kind at address.
    // NO_ADDRESS always passes.
    void CheckAccess(uint32_t address, uint32_t kind) const
    {
        if (address == NO_ADDRESS) return;
        uint32_t rights = address < CHIP_MEMORY_SIZE ? g_accessRights.rights[address] : 0;
        if ((rights & kind) == 0) throw CpuMemoryAccException{rights, kind, address};
    }
    // Before the executor reads a data byte: access check, then read side effects.
    void PrepareRead(uint32_t address)
    {
        if (address == NO_ADDRESS) return;
        CheckAccess(address, ACCESS_READ);
        ReadSideEffects(address);
    }
    // The free-run form: the read side effects alone.
    void ReadSideEffects(uint32_t address)
    {
        if (address < 64 && ((READ_EFFECT_ADDRESSES >> address) & 1)) ReadRegister(address);
    }
    // Applies the side effects of the byte already stored at address.
    void CommitWrite(uint32_t address);
    // Stores and commits; register faults go to the error sink and give false.
    bool WriteByte(uint32_t address, uint8_t value);
    // Loads a program image file at offset into ProgramImage and refreshes the fixed ROM.
    // Only a regular file of at most PROGRAM_IMAGE_SIZE bytes is loaded; for another one
    // *problem (when given) gets the load report's text naming the file and the reason.
    bool LoadBinFile(const char* path, uint32_t offset, std::string* problem = nullptr);
    // Copies ProgramImage bank (bank AND 0x0F) into the bank window.
    void CopyBank(uint32_t bank);

    // ---- registers and peripherals ---------------------------------------------------
    void WriteRegister(uint32_t address);
    void ReadRegister(uint32_t address);
    void SamplePorts();
    // The part of SamplePorts after the keyboard's scan: the pin inputs taken from the port
    // bytes, the input segment pins of ports C and D set.
    void CapturePins();
    void UpdateClockRates();
    void UpdateClockEnables();
    void UpdateAudioRouting();
    void SetLcdCommons(uint32_t n);
    void ResetRegisters();
    void PowerOnReset();
    // The sources' schedule (see PeripheralState): adds the unsettled cycles to the
    // phases and counts (no event can fall in them) and shows the timer counts; computes
    // CyclesToEvent from the settled state.
    void SettlePeripherals()
    {
        if (Per.UnsettledCycles != 0) SettleUnsettledCycles();
    }
    void SchedulePeripherals();
    // Applies the reset rule to register r without its write logic.
    void ApplyResetRule(uint32_t r);

    // ---- pieces of the register logic, by concept (WriteRegister dispatches) ----------
    // Ports A, C, D: byte = (latch AND NOT io) OR (pin input AND io).
    void MergePortA();
    void MergePortC();
    void MergePortD();
    // ISimIOKey PortWritten(reg, 1, 8).
    void NotifyPortWritten(uint32_t reg);
    // What a PD write does, with the given latch; the keyboard hears notifyReg.
    void WritePortD(uint8_t latch, uint32_t notifyReg);
    // TMR0L / TMR1 (timer 0 or 1): the reload from the written byte and the high latch.
    void WriteTimerReload(uint32_t timer);
    // TMR0H / TMR2: the high latch; the byte shows the count's low two bits.
    void WriteTimerHighLatch(uint32_t timer);
    // Tone channel frequencies derived from the timers.
    uint32_t Timer0Tone() const;
    uint32_t Timer1Tone() const;
    // LCD_ADDR: the display RAM start sent to the LCD device.
    void WriteLcdAddress();
    // DAC (0x1F) and the second sound level (0x25), by AudioMode.
    void WriteDacLevel(uint8_t v);
    void WriteSecondDacLevel(uint8_t v);
    // Sets the bits of register r that always read 1 after a write.
    void SetReadAsOne(uint32_t r) { ChipMemory[r] |= g_readAsOne[r]; }

    // ---- CPU part of reset -----------------------------------------------------------
    void ResetCpu();
    void PowerOnResetCpu();
    // A = X = 0 and a random SP: the part of PowerOnResetCpu that ResetCpu does not do.
    void PowerOnCpuRegisters();

    uint8_t RandomByte() { return uint8_t(Random() & 0xFF); }

private:
    void SettleUnsettledCycles();

public:
    uint16_t ReadWord(uint32_t address) const
    {
        return uint16_t(ChipMemory[address & 0xFFFF] | (ChipMemory[(address + 1) & 0xFFFF] << 8));
    }
};
