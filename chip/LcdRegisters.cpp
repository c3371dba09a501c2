// The LCD driver's registers as the LCD device sees them: the panel geometry chosen by
// LCD_COM and the display RAM page chosen by LCD_ADDR.
#include "chip/Chip.h"

void Chip::SetLcdCommons(uint32_t n)
{
    n &= 0x0F;
    static constexpr uint32_t SMALL_COMMONS[3] = {24, 32, 48};
    static constexpr uint32_t SMALL_SEGMENTS[3] = {36, 28, 12};
    static constexpr uint32_t SMALL_COLUMNS[3] = {48, 32, 16};
    uint32_t columns;
    if (n < 3) {
        Per.LcdCommons = SMALL_COMMONS[n];
        Per.LcdSegments = SMALL_SEGMENTS[n];
        columns = SMALL_COLUMNS[n];
    } else {
        Per.LcdCommons = n + 1;
        Per.LcdSegments = n < 8 ? 52 : 59 - n;
        columns = 64;
    }
    SIMIO_CALL(Devices.Lcd, SetColumns, int32_t(columns));
    SIMIO_CALL(Devices.Lcd, SetRows, int32_t(Per.LcdCommons));
}

void Chip::WriteLcdAddress()
{
    SIMIO_CALL(Devices.Lcd, SetStartAddress, RAM_BASE + 32 * (ChipMemory[REG_LCD_ADDR] & 0x1Fu), 1u);
    SIMIO_CALL(Devices.Lcd, Reserved4, 1);
}
