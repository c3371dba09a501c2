/*
 * Rebuilds the call stack from the stack page and the kind the CPU records for each slot, and
 * turns each frame into a line of text. BuildCallStack walks the used bytes upwards from SP + 1
 * and groups them into JSR, interrupt, BRK and unknown frames; it hands each loose push it meets
 * to the next frame above it. DescribeFrame formats one frame and appends the caller's symbol for
 * the frame's site.
 */
#include "debug/CallStack.h"

#include <cstdio>

#include "chip/Chip.h"

namespace {

uint8_t Kind(const Chip& a_chip, uint32_t a_index)
{
    return a_chip.Cpu.StackSlotKinds[a_index & 0xFF];
}

uint16_t WordAt(const Chip& a_chip, uint32_t a_lowIndex)
{
    // Builds a little-endian word from the stack page; the high byte's index wraps within the
    // page.
    return uint16_t(a_chip.ChipMemory[STACK_PAGE_BASE + (a_lowIndex & 0xFF)] |
                    a_chip.ChipMemory[STACK_PAGE_BASE + ((a_lowIndex + 1) & 0xFF)] << 8);
}

// The interrupt sources that are requested and enabled, for the handler's frame.
const char* InterruptSource(const Chip& a_chip)
{
    static constexpr struct {
        uint8_t bit;
        const char* name;
    } SOURCES[] = {
        {IRQ_BASE_TIMER, "base timer"}, {IRQ_TIMER0, "timer 0"}, {IRQ_TIMER1, "timer 1"},
        {IRQ_PORT_A, "port A"},         {IRQ_EXTERNAL, "external"}, {IRQ_LCD_FRAME, "LCD frame"},
    };
    // Reads ISR and IER as they are now, not as they were at the entry; the first requested and
    // enabled source in table order wins, and the result is nullptr when none is pending.
    const uint8_t pending = a_chip.ChipMemory[REG_ISR] & a_chip.ChipMemory[REG_IER];
    for (const auto& s : SOURCES) {
        if ((pending & s.bit) != 0) return s.name;
    }
    return nullptr;
}

} // namespace

std::vector<CallFrame> BuildCallStack(const Chip& a_chip)
{
    const CpuState& cpu = a_chip.Cpu;
    // The stack's base: X at the last TXS, unless SP has gone above it since (or no TXS
    // has set it).
    const uint32_t top = cpu.SP <= cpu.StackBase ? cpu.StackBase : 0xFF;
    std::vector<CallFrame> frames;
    std::vector<uint8_t> pushes;
    uint32_t i = uint32_t(cpu.SP) + 1;
    while (i <= top) {
        CallFrame frame;
        frame.slot = uint8_t(i);
        const uint8_t kind = Kind(a_chip, i);
        if (kind == SLOT_JSR_LOW && i + 1 <= top && Kind(a_chip, i + 1) == SLOT_JSR_HIGH) {
            const uint16_t pushed = WordAt(a_chip, i); // the JSR's last byte
            frame.kind = CallFrame::JSR;
            // Example: a JSR at 8040H pushes 8042H, its own last byte, so site is 8040H and
            // returnTo is 8043H, where RTS resumes.
            frame.site = uint16_t(pushed - 2);
            frame.returnTo = uint16_t(pushed + 1);
            i += 2;
        } else if (kind == SLOT_PUSHED && i + 2 <= top && Kind(a_chip, i + 1) == SLOT_INT_LOW &&
                   Kind(a_chip, i + 2) == SLOT_INT_HIGH) {
            // Bit 4 (B) of the pushed status tells BRK from an interrupt entry: for BRK the site
            // is two bytes before the return address, and for an interrupt it is the return
            // address itself.
            const bool brk = (a_chip.ChipMemory[STACK_PAGE_BASE + i] & 0x10) != 0;
            frame.kind = brk ? CallFrame::BRK : CallFrame::IRQ;
            frame.returnTo = WordAt(a_chip, i + 1);
            frame.site = brk ? uint16_t(frame.returnTo - 2) : frame.returnTo;
            i += 3;
        } else if (kind == SLOT_PUSHED) {
            pushes.push_back(uint8_t(i));
            ++i;
            // A loose push makes no frame of its own; it waits in pushes and goes to the next
            // frame found above it.
            continue;
        } else {
            // A byte the kinds cannot explain: one "?" frame for the run of such bytes.
            frame.kind = CallFrame::UNKNOWN;
            do {
                ++i;
            } while (i <= top && Kind(a_chip, i) != SLOT_JSR_LOW && Kind(a_chip, i) != SLOT_PUSHED);
        }
        frame.pushes = std::move(pushes);
        // clear() leaves the moved-from vector empty and known, ready for the next frame's pushes.
        pushes.clear();
        frames.push_back(std::move(frame));
    }
    if (!pushes.empty()) {
        // Pushes above the last frame belong to the code that started the stack.
        CallFrame outer;
        outer.kind = CallFrame::OUTER;
        // The outer frame has no bytes of its own, so its slot is its lowest push.
        outer.slot = pushes.front();
        outer.pushes = std::move(pushes);
        frames.push_back(std::move(outer));
    }
    return frames;
}

std::string DescribeFrame(const CallFrame& a_frame, const Chip& a_chip, const AddressNamer& a_namer)
{
    char text[64];
    switch (a_frame.kind) {
    case CallFrame::JSR: std::snprintf(text, sizeof text, "JSR from %04XH", unsigned(a_frame.site)); break;
    case CallFrame::BRK: std::snprintf(text, sizeof text, "BRK at %04XH", unsigned(a_frame.site)); break;
    case CallFrame::IRQ: {
        const char* source = InterruptSource(a_chip);
        if (source != nullptr) {
            std::snprintf(text, sizeof text, "IRQ at %04XH (%s)", unsigned(a_frame.site), source);
        } else {
            std::snprintf(text, sizeof text, "IRQ at %04XH", unsigned(a_frame.site));
        }
        break;
    }
    // Outer and unknown frames have no site, so they return before any symbol is looked up.
    case CallFrame::OUTER: return "outer";
    default: return "?";
    }
    std::string result = text;
    const std::string symbol = a_namer ? a_namer(a_frame.site) : std::string();
    if (!symbol.empty()) result += "  " + symbol;
    return result;
}
