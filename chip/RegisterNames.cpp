/*
 * Gives the assembler name of each I/O register 0x00-0x21; RegisterName checks the address against
 * the table size before indexing here.
 */
#include "chip/RegisterNames.h"

// Each slot's index is its register address; the row comments give the addresses of each row.
const char* const RegisterNameTable[REGISTER_NAME_COUNT] = {
    "TEST",    "PA",      "PAWK",    "PATYP",    // 00-03
    "PAIO",    "PB",      "PBTYP",   "PC",       // 04-07
    "PCIO",    "PCSEG",   "PD",      "PDIO",     // 08-0B
    "PADF0",   "PADF1",   "IER",     "ISR",      // 0C-0F
    "TMR0L",   "TMR0H",   "TMR1",    "TMR2",     // 10-13
    "TMR3L",   "TMR3H",   "TMRCTL",  "TMRCLK",   // 14-17
    "DIVIDER", "LCD_CTL", "LCD_COM", "LCD_ADDR", // 18-1B
    "WDT",     "SYSTEM",  "HALT",    "DAC",      // 1C-1F
    "PWM_CTL", "LcdFrame",                       // 20-21
};
