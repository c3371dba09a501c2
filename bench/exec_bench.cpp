// Executor throughput: runs a loop-heavy program (indexed loads and stores, decimal-free
// arithmetic, a subroutine with a push, a (zp) load, a read-modify-write and a bit branch)
// for a fixed number of instructions in each executor form and prints instructions and
// simulated cycles per second of processor time, and the speed relative to an 8 MHz chip.
//
//   exec_bench [instructions]     (default 20,000,000)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "bench/BareStep.h"
#include "chip/Chip.h"
#include "cpu/Executor.h"
#include "cpu/PeripheralClock.h"

namespace {

constexpr uint16_t CODE = 0x8000;

void Poke(Chip& a_chip, uint16_t a_at, std::initializer_list<uint8_t> a_bytes)
{
    for (uint8_t b : a_bytes) a_chip.ChipMemory[a_at++] = b;
}

std::unique_ptr<Chip> MakeChip()
{
    auto chip = std::make_unique<Chip>();
    Poke(*chip, 0x8000, {0xA2, 0xFF,        // LDX #0xFF
                         0x9A,              // TXS
                         0xA9, 0x00,        // 8003: LDA #0
                         0x85, 0x80,        // STA 0x80
                         0xA2, 0x00,        // LDX #0
                         0xBD, 0x00, 0x18,  // 8009: LDA 0x1800,X
                         0x18,              // CLC
                         0x65, 0x80,        // ADC 0x80
                         0x85, 0x80,        // STA 0x80
                         0x9D, 0x00, 0x19,  // STA 0x1900,X
                         0x20, 0x30, 0x80,  // JSR 0x8030
                         0xE8,              // INX
                         0xD0, 0xEF,        // BNE 0x8009
                         0x4C, 0x03, 0x80}); // JMP 0x8003
    Poke(*chip, 0x8030, {0x48,              // PHA
                         0xB2, 0x82,        // LDA (0x82)
                         0x0A,              // ASL A
                         0xE6, 0x84,        // INC 0x84
                         0x0F, 0x84, 0x00,  // BBR0 0x84, +0
                         0x68,              // PLA
                         0x60});            // RTS
    chip->WriteByte(0x82, 0x10);
    chip->WriteByte(0x83, 0x18);
    chip->Cpu.PC = CODE;
    chip->Cpu.I = true;
    return chip;
}

// The instruction part of the run loop: fetch check, execute, commit and check the write.
template <bool Fast, bool Peripherals>
uint64_t Run(Chip& a_chip, uint64_t a_instructions)
{
    uint64_t cycles = 0;
    for (uint64_t i = 0; i < a_instructions; ++i) {
        const uint32_t n = BareStep<Fast>(a_chip);
        if (Peripherals) AdvancePeripherals(a_chip, n);
        cycles += n;
    }
    return cycles;
}

// Processor time of this thread, so that other load on the machine counts less.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <bool Fast, bool Peripherals>
void Measure(const char* a_name, uint64_t a_instructions)
{
    auto chip = MakeChip();
    const double start = ThreadSeconds();
    const uint64_t cycles = Run<Fast, Peripherals>(*chip, a_instructions);
    const double seconds = ThreadSeconds() - start;
    std::printf("%-28s %8.1f M instr/s %8.1f M cycles/s %7.1fx an 8 MHz chip\n", a_name,
                a_instructions / seconds / 1e6, cycles / seconds / 1e6,
                cycles / seconds / 8e6);
}

} // namespace

int main(int argc, char** argv)
{
    const uint64_t instructions = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000000;
    Measure<false, false>("debug executor", instructions);
    Measure<true, false>("fast executor", instructions);
    Measure<false, true>("debug, idle peripherals", instructions);
    Measure<true, true>("fast, idle peripherals", instructions);
    return 0;
}
