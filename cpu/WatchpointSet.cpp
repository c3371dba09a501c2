/*
 * Turns the enabled watchpoints into two bit tables of hot addresses, and afterwards decides
 * whether the accesses the probe noted should stop the run. Build expands each watched address
 * with Reach and ForEachAlias into every CPU address that reaches the same storage, and marks each
 * one in the read table, the write table or both. Arm hands those tables to the chip's probe.
 * Decide goes through the noted accesses, tests each rule with Reaches and its condition, and
 * writes the stop line. Reach and ForEachAlias share one key space, so all views of a RAM byte get
 * the same key.
 */
#include "cpu/WatchpointSet.h"

#include <cstdio>

#include "chip/Chip.h"
#include "cpu/Disassembler.h"

namespace {

// The keys lie above the 16-bit address range, so ForEachAlias can tell a RAM key from a plain
// address just by comparing with RAM_CELL.
constexpr uint32_t RAM_CELL = 0x10000; // cells from here up are RAM bytes (RAM_CELL + index)

// The storage an address reaches: a RAM byte (the part of it that mask says) or the
// address itself.
struct Cell {
    // Either RAM_CELL plus the RAM index, or the address itself when no RAM view covers it.
    uint32_t key;
    // The bits of the RAM byte that the address reaches: FF for a full-byte view, 0F for the
    // low-nibble view, F0 for the high-nibble view.
    uint8_t mask;
};

// The views are tested in a fixed order and the first match wins. For example, LOW_NIBBLE_BASE + 5
// gives the key RAM_CELL + 5 with mask 0F.
Cell Reach(uint32_t a)
{
    // The extra test against RAM_SIZE stops a page view from reaching past the end of RAM when RAM
    // is smaller than the page.
    if (a >= ZERO_PAGE_BASE && a < ZERO_PAGE_BASE + 0x80 && a - ZERO_PAGE_BASE < RAM_SIZE)
        return {RAM_CELL + a - ZERO_PAGE_BASE, 0xFF};
    if (a >= STACK_PAGE_BASE && a < STACK_PAGE_BASE + 0x100 && a - STACK_PAGE_BASE < RAM_SIZE)
        return {RAM_CELL + a - STACK_PAGE_BASE, 0xFF};
    if (a >= RAM_BASE && a < RAM_BASE + RAM_SIZE) return {RAM_CELL + a - RAM_BASE, 0xFF};
    if (a >= LOW_NIBBLE_BASE && a < LOW_NIBBLE_BASE + RAM_SIZE) return {RAM_CELL + a - LOW_NIBBLE_BASE, 0x0F};
    if (a >= HIGH_NIBBLE_BASE && a < HIGH_NIBBLE_BASE + RAM_SIZE) return {RAM_CELL + a - HIGH_NIBBLE_BASE, 0xF0};
    return {a, 0xFF};
}

// Calls f(address) for every address through which an access reaches a part of c.
template <typename F>
void ForEachAlias(const Cell& c, F&& f)
{
    // A key that is not RAM has one alias, itself.
    if (c.key < RAM_CELL) {
        f(c.key);
        return;
    }
    const uint32_t i = c.key - RAM_CELL;
    // The zero page mirrors only the first 80H bytes and the stack page only the first 100H, so
    // higher indexes get no alias there.
    if (i < 0x80) f(ZERO_PAGE_BASE + i);
    if (i < 0x100) f(STACK_PAGE_BASE + i);
    // The nibble views are listed only when the mask shares bits with them. A low-nibble cell gets
    // no high-nibble alias.
    if (c.mask & 0x0F) f(LOW_NIBBLE_BASE + i);
    if (c.mask & 0xF0) f(HIGH_NIBBLE_BASE + i);
    f(RAM_BASE + i);
}

bool InBankWindow(uint32_t a)
{
    return a >= BANK_WINDOW_BASE && a < ROM_BASE;
}

// Sets bit a & 63 of word a >> 6. For 1805H that is word 60H, bit 5.
void Mark(uint64_t* a_table, uint32_t a)
{
    a_table[a >> 6] |= uint64_t(1) << (a & 63);
}

// "STA 1800H" from the disassembly line of the instruction at a_pc.
std::string InstructionText(const Chip& a_chip, uint16_t a_pc)
{
    // Skips to the mnemonic column of the disassembly line. Each run of spaces becomes one space,
    // and leading and trailing spaces are dropped.
    char line[DISASSEMBLY_LINE_SIZE];
    DisassembleLine(a_chip.ChipMemory, a_pc, line);
    constexpr size_t MNEMONIC_COLUMN = 5 + 9 + 13;
    std::string text;
    bool blank = false;
    for (const char* p = line + MNEMONIC_COLUMN; *p != '\0'; ++p) {
        if (*p == ' ') {
            blank = true;
            continue;
        }
        if (blank && !text.empty()) text += ' ';
        blank = false;
        text += *p;
    }
    return text;
}

} // namespace

std::shared_ptr<const WatchpointSet> WatchpointSet::Build(const std::vector<Watchpoint>& a_list)
{
    auto set = std::make_shared<WatchpointSet>();
    for (const Watchpoint& w : a_list) {
        if (!w.enabled) continue;
        set->rules.push_back(w);
        // The test against CHIP_MEMORY_SIZE also ends the loop when last is the largest uint32_t,
        // because a <= last alone would then never fail.
        for (uint32_t a = w.first; a <= w.last && a < CHIP_MEMORY_SIZE; ++a) {
            const Cell c = Reach(a);
            ForEachAlias(c, [&](uint32_t alias) {
                if (w.kind & WATCH_READ) Mark(set->readHot, alias);
                if (w.kind & WATCH_WRITE) Mark(set->writeHot, alias);
            });
        }
        // These flags let Arm pass a null table for a kind that no rule watches.
        set->anyRead = set->anyRead || (w.kind & WATCH_READ) != 0;
        set->anyWrite = set->anyWrite || (w.kind & WATCH_WRITE) != 0;
    }
    // With no enabled rule the result is null, so the caller has nothing to arm.
    if (set->rules.empty()) return nullptr;
    return set;
}

void WatchpointSet::Arm(Chip& a_chip) const
{
    a_chip.Watch.Arm(anyRead ? readHot : nullptr, anyWrite ? writeHot : nullptr);
}

bool WatchpointSet::Reaches(const Watchpoint& a_watch, uint32_t a_address, uint32_t a_bank)
{
    // The bank only matters for an address inside the window; elsewhere any bank matches.
    if (a_watch.bank >= 0 && InBankWindow(a_address) && uint32_t(a_watch.bank) != a_bank) return false;
    const Cell c = Reach(a_address);
    bool reached = false;
    // An alias counts when it lies in the watched range and shares bits with the access. A write
    // through the low-nibble view reaches a watch on the full-byte address, but the high-nibble
    // address is never enumerated for it.
    ForEachAlias(c, [&](uint32_t alias) {
        if (alias < a_watch.first || alias > a_watch.last) return;
        if (Reach(alias).mask & c.mask) reached = true;
    });
    return reached;
}

bool WatchpointSet::Decide(Chip& a_chip, std::string& a_line) const
{
    WatchProbe& probe = a_chip.Watch;
    const uint32_t count = probe.pending;
    // The noted accesses are cleared before testing, so they are used up even when a rule matches
    // and the method returns early.
    probe.pending = 0;
    // The current bank is the low four bits of the bank register.
    const uint32_t bank = a_chip.ChipMemory[REG_BANK] & 0x0F;
    for (uint32_t k = 0; k < count; ++k) {
        const WatchAccess& access = probe.accesses[k];
        const uint8_t kind = access.write ? WATCH_WRITE : WATCH_READ;
        for (const Watchpoint& w : rules) {
            // The first matching access wins, in the order the accesses were noted, and then in
            // rule order.
            if ((w.kind & kind) == 0 || !Reaches(w, access.address, bank)) continue;
            if (!w.condition.Empty() && !w.condition.IsTrue(ExprContext{a_chip, access.value})) continue;
            char head[64];
            if (access.write) {
                // The old byte comes from the probe and the new one from memory after the step.
                std::snprintf(head, sizeof head, "Write %04XH: %02XH -> %02XH by ", unsigned(access.address),
                              unsigned(access.old), unsigned(a_chip.ChipMemory[access.address]));
            } else {
                std::snprintf(head, sizeof head, "Read %04XH: %02XH by ", unsigned(access.address),
                              unsigned(access.value));
            }
            char at[32];
            std::snprintf(at, sizeof at, "%04XH", unsigned(access.pc));
            a_line = head;
            // An access made by interrupt entry has no instruction to disassemble, so the line
            // names the entry address.
            if (access.interrupt) {
                a_line += std::string("the interrupt entry at ") + at;
            } else {
                a_line += std::string(at) + " " + InstructionText(a_chip, access.pc);
            }
            return true;
        }
    }
    return false;
}
