; demo.asm - the Tevrin demo firmware for the Zq chip.
;
; What it does (open build/demo/demo.prj and press F5):
;   LCD, 64 x 16 dots in two planes: the number typed on the keypad (or the title), a
;     clock counting minutes:seconds since reset, and a gray bar sweeping behind the text.
;   QV5820 display controller, 64 x 32 dots: the name of the last note, and a wave whose
;     length follows the note, rolling along sixteen times a second.
;   Keys: 0-9 type a digit and play its note; Enter plays the typed number as a melody;
;     Backspace deletes the last digit, Esc clears them all; Left and Right turn the bar,
;     Up and Down change its speed; Space pauses the animation. The Sound/Mute switch in
;     the key window silences the notes.
;
; How it works: a 64 Hz timer interrupt paces everything. Between ticks the CPU sleeps in
; HALT; the timer, or a key going down, wakes it. The notes are played by code in bank 1,
; called through the bank window at 4000H. The watchdog resets the chip should the main
; loop ever stop clearing it for half a second.
;
; zqasm turns this into demo.bin (the fixed ROM, CPU 8000H-0FFFFH, loaded at image offset
; 38000) and demo-bank1.bin (bank 1, loaded at 4000), with demo.lst and demo.map.

        INCLUDE "chip.inc"
        INCLUDE "ram.inc"

KEY_NONE    EQU 0FFH
NOTE_NONE   EQU 10          ; NoteNames has "--" there
NOTE_TICKS  EQU 12          ; a note sounds for 12 ticks: about 0.2 s
CHIME_NOTE  EQU 8           ; the note of the start-up BRK
BAR_LAST    EQU 62          ; the bar is two dots wide
SOUND_BANK  EQU 1

        SECTION CODE
        ORG 8000H

; ---------------------------------------------------------------------------------------
; Reset: the CPU starts here (vector at 0FFFCH) with interrupts disabled.
Reset:
        SEI
        CLD
        LDX #0FFH
        TXS                     ; the stack grows down from 01FFH
        JSR InitClocks
        JSR InitRam
        JSR InitPorts
        JSR InitLcd
        JSR InitSound
        LDA #TMRCTL_RUN
        STA TMRCTL              ; timers, LCD and sound on
        JSR InitQv
        STZ ISR                 ; forget requests raised so far (bits 7 and 3 read 1)
        LDA #IRQ_TIMER0+IRQ_PORTA
        STA IER
        CLI
        BRK #CHIME_NOTE         ; say hello: the BRK handler plays the note after BRK
        LDA #WDT_ON
        STA WDT                 ; from now on the main loop must clear the watchdog

; ---------------------------------------------------------------------------------------
; The main loop: clear the watchdog, look at the keys, handle the ticks the timer
; interrupt counted, and sleep until the next interrupt.
MainLoop:
        LDA #WDT_ON             ; bit 2 clear: the watchdog starts counting again
        STA WDT
        JSR ScanKeys
        CMP lastkey
        BEQ ml_ticks            ; the same key as before (or still none)
        STA lastkey
        CMP #KEY_NONE
        BEQ ml_ticks            ; a key went up
        JSR HandleKey           ; a key went down
ml_ticks:
        LDA pending
        BEQ ml_sleep
        DEC pending             ; one instruction: the interrupt cannot split it
        JSR OnTick
        BRA MainLoop
ml_sleep:
        ; An interrupt between the test above and this store would be handled at once and
        ; its tick only seen after the next one: one tick late, never lost.
        STA HALT                ; sleep: every clock but the crystal stops
        NOP                     ; runs before the interrupt that woke the CPU is taken
        BRA MainLoop

; ---------------------------------------------------------------------------------------
; One tick of the 64 Hz timer: sound, clock, animation, and whatever needs redrawing.
OnTick:
        JSR SoundTick
        INC subsec
        LDA subsec
        CMP #TICKS_PER_SECOND
        BNE ot_anim
        STZ subsec
        JSR NextSecond
ot_anim:
        BBS0 flags,ot_text      ; paused
        LDA subsec
        AND #3
        BNE ot_text             ; every fourth tick: 16 frames a second
        JSR MoveBar
        JSR DrawWave
ot_text:
        BBR1 flags,ot_clock
        RMB1 flags
        JSR DrawEntry
ot_clock:
        BBR2 flags,ot_gray
        RMB2 flags
        JSR DrawClock
ot_gray:
        BBR3 flags,ot_done
        RMB3 flags
        JSR ComposeGray
ot_done:
        RTS

; The clock counts in BCD: with D set, ADC carries from 9 to the next digit.
NextSecond:
        SED
        LDA seconds
        CLC
        ADC #1
        CMP #60H
        BCC ns_store
        LDA minutes
        CLC
        ADC #1
        CMP #60H
        BCC ns_minutes
        LDA #0
ns_minutes:
        STA minutes
        LDA #0
ns_store:
        STA seconds
        CLD
        SMB2 flags              ; redraw the clock
        RTS

; ---------------------------------------------------------------------------------------
; The one interrupt vector (0FFFEH) serves interrupt requests and BRK alike. The status
; byte the CPU pushed tells them apart: BRK pushes it with B (bit 4) set.
IrqHandler:
        PHA
        PHX
        TSX
        LDA 0103H,X             ; the pushed status, under X and A
        AND #10H
        BEQ irq_requests
        ; BRK: its second byte (return address - 1) says which note to play
        LDA 0104H,X             ; return address, low byte
        SEC
        SBC #1
        STA brkptr
        LDA 0105H,X             ; high byte
        SBC #0
        STA brkptr+1
        LDA (brkptr)
        JSR Sound
irq_requests:
        ; A request stays set until the program clears it. RMB reads ISR, clears one bit
        ; and writes the rest back as read, so no other request is lost.
        BBR1 ISR,irq_no_timer
        RMB1 ISR
        INC pending
irq_no_timer:
        BBR4 ISR,irq_no_key
        RMB4 ISR                ; a key went down; the main loop scans the keys anyway
irq_no_key:
        PLX
        PLA
        RTI

        INCLUDE "init.inc"
        INCLUDE "keys.inc"
        INCLUDE "lcd.inc"
        INCLUDE "qv5820.inc"
        INCLUDE "sound.inc"

        SECTION TABLES
        INCLUDE "tables.inc"
        INCLUDE "font.inc"

        INCLUDE "bank1.inc"

        SECTION VECTORS
        ORG 0FFFCH
        DW Reset                ; 0FFFCH: reset
        DW IrqHandler           ; 0FFFEH: interrupt requests and BRK
