// WriteRegister: the write effect of every I/O register, applied after the new byte has
// been stored. The effects that take more than a line live with their concept (Ports,
// Timers, ClockTree, AudioRouting, AudioLevels, LcdRegisters).
#include "chip/Chip.h"

void Chip::WriteRegister(uint32_t a)
{
    if (a > LAST_REGISTER) return;
    uint8_t* m = ChipMemory;
    const uint8_t v = m[a];
    switch (a) {
    // ---- ports ----
    case REG_PA:
        NotifyPortWritten(REG_PA);
        Per.PaLatch = v;
        MergePortA();
        break;
    case REG_PAIO:
        MergePortA();
        NotifyPortWritten(REG_PAIO);
        break;
    case REG_PB:
        NotifyPortWritten(REG_PB);
        SetReadAsOne(REG_PB);
        break;
    case REG_PBTYP:
        SetReadAsOne(REG_PBTYP);
        break;
    case REG_PC:
        Per.PcLatch = v;
        MergePortC();
        NotifyPortWritten(REG_PC);
        break;
    case REG_PCIO:
        MergePortC();
        NotifyPortWritten(REG_PCIO);
        break;
    case REG_PCSEG:
        // Segment pins of ports C and D that read 1 while they are inputs.
        Per.PcSegMask = uint8_t(((v & 0x01) ? 0x01 : 0) | ((v & 0x02) ? 0x0E : 0) |
                                ((v & 0x10) ? 0x30 : 0) | ((v & 0x20) ? 0xC0 : 0));
        Per.PdSegMask = uint8_t(((v & 0x40) ? 0x0F : 0) | ((v & 0x80) ? 0xF0 : 0));
        NotifyPortWritten(REG_PCSEG);
        SetReadAsOne(REG_PCSEG);
        WritePortD(m[REG_PD], REG_PCSEG);
        break;
    case REG_PD:
        WritePortD(v, REG_PD);
        break;
    case REG_PDIO:
        MergePortD();
        NotifyPortWritten(REG_PDIO);
        break;
    case REG_PADF0:
        SetReadAsOne(REG_PADF0);
        SIMIO_CALL(Devices.Sound, SetPortFunction, m[REG_PADF0] & 3);
        break;

    // ---- registers without storage: their bytes read 0xFF ----
    case REG_TEST:
    case REG_PADF1:
    case REG_TMR3L:
    case REG_TMR3H:
    case 0x22:
    case 0x24:
        SetReadAsOne(a);
        break;

    // ---- interrupts: bits 7 and 3 are no sources and read 1 ----
    case REG_IER:
    case REG_ISR:
        SetReadAsOne(a);
        break;

    // ---- timers ----
    case REG_TMR0L: WriteTimerReload(0); break;
    case REG_TMR0H: WriteTimerHighLatch(0); break;
    case REG_TMR1: WriteTimerReload(1); break;
    case REG_TMR2: WriteTimerHighLatch(1); break;

    // ---- clock tree; a CLOCK_SOURCE_OFF thrown here skips the read-as-one bits ----
    case REG_TMRCTL:
        UpdateClockEnables();
        SetReadAsOne(REG_TMRCTL);
        break;
    case REG_TMRCLK:
        UpdateClockRates();
        UpdateClockEnables();
        SetReadAsOne(REG_TMRCLK);
        break;
    case REG_DIVIDER:
        UpdateClockRates();
        SetReadAsOne(REG_DIVIDER);
        break;
    case REG_WDT:
        // Bit 3 is sticky: once set it stays set and a time-out resets the chip.
        if (Per.StickyWatchdog) m[REG_WDT] |= 0x08;
        if (m[REG_WDT] & 0x08) Per.StickyWatchdog = true;
        UpdateClockRates();
        UpdateClockEnables();
        if (!(v & 0x04)) {
            Per.WatchdogCount = 0;
            m[REG_WDT] &= uint8_t(~0x10); // the time-out flag
        }
        SetReadAsOne(REG_WDT);
        break;
    case REG_SYSTEM:
        UpdateClockRates();
        UpdateClockEnables();
        break;
    case REG_HALT:
        Per.Halted = true;
        UpdateClockEnables();
        break;

    // ---- LCD ----
    case REG_LCD_CTL:
        SetReadAsOne(REG_LCD_CTL); // bias and drive level, read by the LCD device
        break;
    case REG_LCD_COM:
        SetLcdCommons(v & 0x0F);
        UpdateClockRates();
        SetReadAsOne(REG_LCD_COM);
        break;
    case REG_LCD_ADDR:
        WriteLcdAddress();
        SetReadAsOne(REG_LCD_ADDR);
        break;
    case REG_LCD_FRAME:
        UpdateClockRates(); // keeps the written value
        break;

    // ---- audio ----
    case REG_DAC: WriteDacLevel(v); break;
    case REG_PWM_CTL:
        UpdateAudioRouting();
        SetReadAsOne(REG_PWM_CTL);
        break;
    case REG_DAC2: WriteSecondDacLevel(v); break;

    // ---- bank window ----
    case REG_BANK:
        SetReadAsOne(REG_BANK);
        CopyBank(m[REG_BANK] & 0x0F);
        break;

    // ---- display controller: every write is forwarded ----
    case 0x30: case 0x31: case 0x32: case 0x33: case 0x34:
    case 0x35: case 0x36: case 0x37: case 0x38: case 0x39:
        SIMIO_CALL(Devices.Display, Write, a, 1u, &m[a]);
        break;

    // PAWK, PATYP (keeps the written value), 0x26-0x2F: nothing.
    default:
        break;
    }
}
