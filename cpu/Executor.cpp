// The Zq instruction executor.
//
// The model: a 65C02-type core without Y, 144 opcodes (cpu/OpcodeTable.h), run one whole
// instruction per call against Chip::ChipMemory. There is no bus and no sub-instruction
// timing: an instruction reads its operand bytes straight from memory, does its data reads
// through the chip (access check and register read side effects), stores raw bytes, and
// reports what it did in CpuState: Opcode, InstructionCycles (CycleTable plus the extras
// below) and WriteAddress (the byte it stored, for the caller to commit and check).
//
// Cycle extras on top of CycleTable:
//   - abs,X: +1 when base + X leaves the base's page, for every abs,X instruction
//     (reads, read-modify-writes and stores alike);
//   - branches: taken +1 on the same page, +2 on another; BRA +0 / +1. The page is
//     judged against the address of the offset byte, not of the next instruction;
//   - ADC and SBC: +1 in decimal mode.
//
// Stack pushes are not left to the caller: each one stores, moves SP, follows LowestSP
// and is committed at once, so an instruction can push several bytes. Pulls are data
// reads of the stack page.
//
// A data read the chip refuses throws out of the instruction. Every instruction does all
// its reads before it changes a register or a flag, so an abandoned instruction has
// changed nothing but what its earlier reads and pushes did; the caller has not yet
// stored the next PC.
//
// Two forms come from one template: Debug (single step and debug run) checks every data
// read and records what each stack slot received; Fast (free run) performs only the
// register read side effects and keeps no slot kinds. The difference is decided at
// compile time, so the fast form carries no trace of the checks.
#include "cpu/Executor.h"

#include "cpu/OpcodeTable.h"
#include "cpu/PeripheralClock.h"

namespace {

enum class Form { Debug, Fast };

// The functions below make up one instruction; inlined, they let the compiler keep the
// instruction's operands and next PC in registers across the whole switch.
#define ZQ_INLINE [[gnu::always_inline]] inline

constexpr uint16_t STACK_PAGE = 0x0100;

template <Form F>
class Core {
public:
    Core(Chip& a_chip, uint16_t a_pc)
        : m_chip(a_chip), m_cpu(a_chip.Cpu), m_mem(a_chip.ChipMemory), m_pc(a_pc),
          m_readHot(a_chip.Watch.readHot), m_writeHot(a_chip.Watch.writeHot)
    {
    }

    uint16_t Execute();
    void EnterInterrupt();

private:
    Chip& m_chip;
    CpuState& m_cpu;
    uint8_t* const m_mem;
    const uint16_t m_pc;
    // The watch probe's tables, taken once: a byte store cannot change them meanwhile.
    const uint64_t* const m_readHot;
    const uint64_t* const m_writeHot;
    uint8_t m_b1 = 0, m_b2 = 0; // operand bytes at pc + 1 and pc + 2
    uint16_t m_next = 0;        // the next PC
    uint32_t m_cycles = 0;
    bool m_interrupt = false;   // pushing for an interrupt entry, not for an instruction

    // ---- memory ---------------------------------------------------------------------
    // Operand bytes and vectors: read straight, no side effects, no check.
    ZQ_INLINE uint8_t Raw(uint32_t a) const { return m_mem[a & 0xFFFF]; }
    ZQ_INLINE uint16_t RawWord(uint32_t a) const { return uint16_t(Raw(a) | Raw(a + 1) << 8); }

    ZQ_INLINE uint8_t ReadData(uint16_t a)
    {
        if constexpr (F == Form::Debug) {
            m_chip.PrepareRead(a);
            if (m_readHot != nullptr) m_chip.Watch.NoteRead(a, m_mem[a], m_pc);
        } else {
            m_chip.ReadSideEffects(a);
        }
        return m_mem[a];
    }
    ZQ_INLINE void Store(uint16_t a, uint8_t v)
    {
        if constexpr (F == Form::Debug) {
            if (m_writeHot != nullptr) m_chip.Watch.NoteWrite(a, m_mem[a], v, m_pc, false);
        }
        m_mem[a] = v;
        m_cpu.WriteAddress = a;
    }
    ZQ_INLINE void Push(uint8_t v, StackSlotKind a_kind)
    {
        const uint16_t s = uint16_t(STACK_PAGE + m_cpu.SP);
        if constexpr (F == Form::Debug) {
            if (m_writeHot != nullptr) {
                m_chip.Watch.NoteWrite(s, m_mem[s], v, m_pc, m_interrupt);
            }
        }
        m_mem[s] = v;
        m_cpu.WriteAddress = s;
        if constexpr (F == Form::Debug) m_cpu.StackSlotKinds[m_cpu.SP] = a_kind;
        m_cpu.SP = uint8_t(m_cpu.SP - 1);
        if (m_cpu.SP < m_cpu.LowestSP) m_cpu.LowestSP = m_cpu.SP;
        m_chip.CommitWrite(s);
    }
    ZQ_INLINE uint8_t Pull()
    {
        m_cpu.SP = uint8_t(m_cpu.SP + 1);
        return ReadData(uint16_t(STACK_PAGE + m_cpu.SP));
    }
    ZQ_INLINE void PushReturnAddress(uint16_t a, StackSlotKind a_high, StackSlotKind a_low)
    {
        Push(uint8_t(a >> 8), a_high);
        Push(uint8_t(a), a_low);
    }

    // ---- effective addresses ------------------------------------------------------------
    ZQ_INLINE uint16_t Zp() const { return m_b1; }
    ZQ_INLINE uint16_t Abs() const { return uint16_t(m_b1 | m_b2 << 8); }
    ZQ_INLINE uint16_t AbsX()
    {
        const uint16_t base = Abs();
        const uint16_t ea = uint16_t(base + m_cpu.X);
        if ((ea ^ base) & 0xFF00) ++m_cycles;
        return ea;
    }
    // (zp): both pointer bytes are data reads; the high one wraps within the zero page.
    ZQ_INLINE uint16_t ZpIndirect()
    {
        const uint8_t low = ReadData(m_b1);
        const uint8_t high = ReadData(uint8_t(m_b1 + 1));
        return uint16_t(low | high << 8);
    }

    // ---- flags and arithmetic ------------------------------------------------------------
    ZQ_INLINE void SetNZ(uint8_t r)
    {
        m_cpu.N = r & 0x80;
        m_cpu.Z = r == 0;
    }
    ZQ_INLINE void Load(uint8_t& a_reg, uint8_t m)
    {
        a_reg = m;
        SetNZ(m);
    }
    ZQ_INLINE void Compare(uint8_t a_reg, uint8_t m)
    {
        m_cpu.C = a_reg >= m;
        SetNZ(uint8_t(a_reg - m));
    }
    // All four forms, immediate included: N and Z from A AND m, V from m.
    ZQ_INLINE void Bit(uint8_t m)
    {
        const uint8_t t = m_cpu.A & m;
        m_cpu.Z = t == 0;
        m_cpu.N = t & 0x80;
        m_cpu.V = m & 0x40;
    }
    ZQ_INLINE void Adc(uint8_t m)
    {
        const uint32_t a = m_cpu.A;
        const uint32_t c = m_cpu.C ? 1 : 0;
        const uint32_t s = a + m + c;
        if (!m_cpu.D) {
            m_cpu.C = s > 0xFF;
            m_cpu.V = (~(a ^ m) & (a ^ s)) & 0x80;
            m_cpu.A = uint8_t(s);
            SetNZ(m_cpu.A);
            return;
        }
        // Decimal: the binary sum, then the decimal-adjust steps of x86 DAA with the
        // half carry h as its auxiliary carry.
        ++m_cycles;
        const bool c1 = s > 0xFF;
        const uint32_t s8 = s & 0xFF;
        const bool h = (a & 0x0F) + (m & 0x0F) + c > 0x0F;
        uint32_t r = s8;
        if ((s8 & 0x0F) > 9 || h) r = (r + 0x06) & 0xFF;
        if (s8 > 0x99 || c1) {
            r = (r + 0x60) & 0xFF;
            m_cpu.C = true;
        } else {
            m_cpu.C = false;
        }
        m_cpu.A = uint8_t(r);
        m_cpu.V = false;
        SetNZ(m_cpu.A);
    }
    ZQ_INLINE void Sbc(uint8_t m)
    {
        const uint32_t a = m_cpu.A;
        const uint32_t b = m_cpu.C ? 0 : 1; // borrow
        const uint32_t d8 = (a - m - b) & 0xFF;
        const bool c1 = a < m + b;
        // V is the signed overflow of the binary subtraction in both modes.
        m_cpu.V = ((a ^ m) & (a ^ d8)) & 0x80;
        if (!m_cpu.D) {
            m_cpu.C = !c1;
            m_cpu.A = uint8_t(d8);
            SetNZ(m_cpu.A);
            return;
        }
        // Decimal: the binary difference, then the decimal-adjust steps of x86 DAS.
        ++m_cycles;
        const bool h = (a & 0x0F) < (m & 0x0F) + b;
        uint32_t r = d8;
        bool borrow = c1;
        if ((d8 & 0x0F) > 9 || h) {
            r = (r - 0x06) & 0xFF;
            borrow = c1 || d8 < 0x06;
        }
        if (d8 > 0x99 || c1) {
            r = (r - 0x60) & 0xFF;
            borrow = true;
        }
        m_cpu.C = !borrow;
        m_cpu.A = uint8_t(r);
        SetNZ(m_cpu.A);
    }
    ZQ_INLINE uint8_t Asl(uint8_t v)
    {
        m_cpu.C = v & 0x80;
        v = uint8_t(v << 1);
        SetNZ(v);
        return v;
    }
    ZQ_INLINE uint8_t Lsr(uint8_t v)
    {
        m_cpu.C = v & 0x01;
        v = uint8_t(v >> 1);
        SetNZ(v); // bit 7 is 0, so N = 0
        return v;
    }
    ZQ_INLINE uint8_t Rol(uint8_t v)
    {
        const bool carryIn = m_cpu.C;
        m_cpu.C = v & 0x80;
        v = uint8_t(v << 1 | (carryIn ? 0x01 : 0));
        SetNZ(v);
        return v;
    }
    ZQ_INLINE uint8_t Ror(uint8_t v)
    {
        const bool carryIn = m_cpu.C;
        m_cpu.C = v & 0x01;
        v = uint8_t(v >> 1 | (carryIn ? 0x80 : 0));
        SetNZ(v);
        return v;
    }
    ZQ_INLINE uint8_t Inc(uint8_t v)
    {
        v = uint8_t(v + 1);
        SetNZ(v);
        return v;
    }
    ZQ_INLINE uint8_t Dec(uint8_t v)
    {
        v = uint8_t(v - 1);
        SetNZ(v);
        return v;
    }
    // Read, change, store back: ASL ROL LSR ROR INC DEC on memory.
    template <uint8_t (Core::*Op)(uint8_t)>
    ZQ_INLINE void Modify(uint16_t ea)
    {
        const uint8_t v = ReadData(ea);
        Store(ea, (this->*Op)(v));
    }
    ZQ_INLINE void ClearBit(int n)
    {
        const uint8_t v = ReadData(m_b1);
        Store(m_b1, uint8_t(v & ~(1u << n)));
    }
    ZQ_INLINE void SetBit(int n)
    {
        const uint8_t v = ReadData(m_b1);
        Store(m_b1, uint8_t(v | 1u << n));
    }

    // ---- control flow -------------------------------------------------------------------
    // a_offsetAt is the address of the offset byte; the target is relative to the byte
    // after it, and the page extra is judged against the offset byte itself.
    ZQ_INLINE void Branch(bool a_taken, uint16_t a_offsetAt, uint8_t a_offset)
    {
        if (!a_taken) return;
        const uint16_t target = uint16_t(a_offsetAt + 1 + int8_t(a_offset));
        m_cycles += ((target ^ a_offsetAt) & 0xFF00) ? 2 : 1;
        m_next = target;
    }
    ZQ_INLINE void BranchAlways()
    {
        const uint16_t offsetAt = uint16_t(m_pc + 1);
        const uint16_t target = uint16_t(offsetAt + 1 + int8_t(m_b1));
        if ((target ^ offsetAt) & 0xFF00) ++m_cycles;
        m_next = target;
    }
    ZQ_INLINE void BranchOnBit(int n, bool a_set)
    {
        const uint8_t v = ReadData(m_b1);
        Branch(((v >> n) & 1) == (a_set ? 1 : 0), uint16_t(m_pc + 2), m_b2);
    }
};

template <Form F>
uint16_t Core<F>::Execute()
{
    CpuState& cpu = m_cpu;
    cpu.WriteAddress = -1;
    const uint8_t op = m_mem[m_pc];
    cpu.Opcode = op;
    m_cycles = CycleTable[op];
    cpu.InstructionCycles = m_cycles;
    const uint8_t length = InstructionLengthTable[op];
    if (length == 0) throw BaseCpuException{INVALID_OPCODE};
    m_b1 = Raw(m_pc + 1u);
    m_b2 = Raw(m_pc + 2u);
    m_next = uint16_t(m_pc + length);

    switch (op) {
    // ---- loads, stores, transfers
    case 0xA9: Load(cpu.A, m_b1); break;
    case 0xA5: Load(cpu.A, ReadData(Zp())); break;
    case 0xAD: Load(cpu.A, ReadData(Abs())); break;
    case 0xBD: Load(cpu.A, ReadData(AbsX())); break;
    case 0xB2: Load(cpu.A, ReadData(ZpIndirect())); break;
    case 0xA2: Load(cpu.X, m_b1); break;
    case 0xA6: Load(cpu.X, ReadData(Zp())); break;
    case 0xAE: Load(cpu.X, ReadData(Abs())); break;
    case 0x85: Store(Zp(), cpu.A); break;
    case 0x8D: Store(Abs(), cpu.A); break;
    case 0x9D: Store(AbsX(), cpu.A); break;
    case 0x92: Store(ZpIndirect(), cpu.A); break;
    case 0x86: Store(Zp(), cpu.X); break;
    case 0x8E: Store(Abs(), cpu.X); break;
    case 0x64: Store(Zp(), 0); break;
    case 0x9E: Store(AbsX(), 0); break;
    case 0xAA: Load(cpu.X, cpu.A); break;            // TAX
    case 0x8A: Load(cpu.A, cpu.X); break;            // TXA
    case 0xBA: Load(cpu.X, cpu.SP); break;           // TSX
    case 0x9A:                                       // TXS
        cpu.SP = cpu.X;
        cpu.LowestSP = cpu.X;
        cpu.StackBase = cpu.X;
        break;

    // ---- logic
    case 0x09: Load(cpu.A, cpu.A | m_b1); break;
    case 0x05: Load(cpu.A, cpu.A | ReadData(Zp())); break;
    case 0x0D: Load(cpu.A, cpu.A | ReadData(Abs())); break;
    case 0x1D: Load(cpu.A, cpu.A | ReadData(AbsX())); break;
    case 0x12: Load(cpu.A, cpu.A | ReadData(ZpIndirect())); break;
    case 0x29: Load(cpu.A, cpu.A & m_b1); break;
    case 0x25: Load(cpu.A, cpu.A & ReadData(Zp())); break;
    case 0x2D: Load(cpu.A, cpu.A & ReadData(Abs())); break;
    case 0x3D: Load(cpu.A, cpu.A & ReadData(AbsX())); break;
    case 0x32: Load(cpu.A, cpu.A & ReadData(ZpIndirect())); break;
    case 0x49: Load(cpu.A, cpu.A ^ m_b1); break;
    case 0x45: Load(cpu.A, cpu.A ^ ReadData(Zp())); break;
    case 0x4D: Load(cpu.A, cpu.A ^ ReadData(Abs())); break;
    case 0x5D: Load(cpu.A, cpu.A ^ ReadData(AbsX())); break;
    case 0x52: Load(cpu.A, cpu.A ^ ReadData(ZpIndirect())); break;
    case 0x89: Bit(m_b1); break;
    case 0x24: Bit(ReadData(Zp())); break;
    case 0x2C: Bit(ReadData(Abs())); break;
    case 0x3C: Bit(ReadData(AbsX())); break;

    // ---- arithmetic and compares
    case 0x69: Adc(m_b1); break;
    case 0x65: Adc(ReadData(Zp())); break;
    case 0x6D: Adc(ReadData(Abs())); break;
    case 0x7D: Adc(ReadData(AbsX())); break;
    case 0x72: Adc(ReadData(ZpIndirect())); break;
    case 0xE9: Sbc(m_b1); break;
    case 0xE5: Sbc(ReadData(Zp())); break;
    case 0xED: Sbc(ReadData(Abs())); break;
    case 0xFD: Sbc(ReadData(AbsX())); break;
    case 0xF2: Sbc(ReadData(ZpIndirect())); break;
    case 0xC9: Compare(cpu.A, m_b1); break;
    case 0xC5: Compare(cpu.A, ReadData(Zp())); break;
    case 0xCD: Compare(cpu.A, ReadData(Abs())); break;
    case 0xDD: Compare(cpu.A, ReadData(AbsX())); break;
    case 0xD2: Compare(cpu.A, ReadData(ZpIndirect())); break;
    case 0xE0: Compare(cpu.X, m_b1); break;
    case 0xE4: Compare(cpu.X, ReadData(Zp())); break;
    case 0xEC: Compare(cpu.X, ReadData(Abs())); break;

    // ---- shifts, rotates, increments
    case 0x0A: cpu.A = Asl(cpu.A); break;
    case 0x06: Modify<&Core::Asl>(Zp()); break;
    case 0x0E: Modify<&Core::Asl>(Abs()); break;
    case 0x1E: Modify<&Core::Asl>(AbsX()); break;
    case 0x2A: cpu.A = Rol(cpu.A); break;
    case 0x26: Modify<&Core::Rol>(Zp()); break;
    case 0x2E: Modify<&Core::Rol>(Abs()); break;
    case 0x3E: Modify<&Core::Rol>(AbsX()); break;
    case 0x4A: cpu.A = Lsr(cpu.A); break;
    case 0x46: Modify<&Core::Lsr>(Zp()); break;
    case 0x4E: Modify<&Core::Lsr>(Abs()); break;
    case 0x5E: Modify<&Core::Lsr>(AbsX()); break;
    case 0x6A: cpu.A = Ror(cpu.A); break;
    case 0x66: Modify<&Core::Ror>(Zp()); break;
    case 0x6E: Modify<&Core::Ror>(Abs()); break;
    case 0x7E: Modify<&Core::Ror>(AbsX()); break;
    case 0x1A: cpu.A = Inc(cpu.A); break;
    case 0xE6: Modify<&Core::Inc>(Zp()); break;
    case 0xEE: Modify<&Core::Inc>(Abs()); break;
    case 0xFE: Modify<&Core::Inc>(AbsX()); break;
    case 0x3A: cpu.A = Dec(cpu.A); break;
    case 0xC6: Modify<&Core::Dec>(Zp()); break;
    case 0xCE: Modify<&Core::Dec>(Abs()); break;
    case 0xDE: Modify<&Core::Dec>(AbsX()); break;
    case 0xE8: cpu.X = Inc(cpu.X); break;
    case 0xCA: cpu.X = Dec(cpu.X); break;

    // ---- bit instructions
    case 0x07: ClearBit(0); break;
    case 0x17: ClearBit(1); break;
    case 0x27: ClearBit(2); break;
    case 0x37: ClearBit(3); break;
    case 0x47: ClearBit(4); break;
    case 0x57: ClearBit(5); break;
    case 0x67: ClearBit(6); break;
    case 0x77: ClearBit(7); break;
    case 0x87: SetBit(0); break;
    case 0x97: SetBit(1); break;
    case 0xA7: SetBit(2); break;
    case 0xB7: SetBit(3); break;
    case 0xC7: SetBit(4); break;
    case 0xD7: SetBit(5); break;
    case 0xE7: SetBit(6); break;
    case 0xF7: SetBit(7); break;
    case 0x0F: BranchOnBit(0, false); break;
    case 0x1F: BranchOnBit(1, false); break;
    case 0x2F: BranchOnBit(2, false); break;
    case 0x3F: BranchOnBit(3, false); break;
    case 0x4F: BranchOnBit(4, false); break;
    case 0x5F: BranchOnBit(5, false); break;
    case 0x6F: BranchOnBit(6, false); break;
    case 0x7F: BranchOnBit(7, false); break;
    case 0x8F: BranchOnBit(0, true); break;
    case 0x9F: BranchOnBit(1, true); break;
    case 0xAF: BranchOnBit(2, true); break;
    case 0xBF: BranchOnBit(3, true); break;
    case 0xCF: BranchOnBit(4, true); break;
    case 0xDF: BranchOnBit(5, true); break;
    case 0xEF: BranchOnBit(6, true); break;
    case 0xFF: BranchOnBit(7, true); break;

    // ---- branches
    case 0x10: Branch(!cpu.N, uint16_t(m_pc + 1), m_b1); break;
    case 0x30: Branch(cpu.N, uint16_t(m_pc + 1), m_b1); break;
    case 0x50: Branch(!cpu.V, uint16_t(m_pc + 1), m_b1); break;
    case 0x70: Branch(cpu.V, uint16_t(m_pc + 1), m_b1); break;
    case 0x90: Branch(!cpu.C, uint16_t(m_pc + 1), m_b1); break;
    case 0xB0: Branch(cpu.C, uint16_t(m_pc + 1), m_b1); break;
    case 0xD0: Branch(!cpu.Z, uint16_t(m_pc + 1), m_b1); break;
    case 0xF0: Branch(cpu.Z, uint16_t(m_pc + 1), m_b1); break;
    case 0x80: BranchAlways(); break;

    // ---- jumps, subroutines, interrupts
    case 0x4C: m_next = Abs(); break;
    case 0x6C: m_next = RawWord(Abs()); break; // no page wrap, no check, no side effect
    case 0x20:
        PushReturnAddress(uint16_t(m_pc + 2), SLOT_JSR_HIGH, SLOT_JSR_LOW);
        m_next = Abs();
        break;
    case 0x60: {
        const uint8_t low = Pull();
        const uint8_t high = Pull();
        m_next = uint16_t((low | high << 8) + 1);
        break;
    }
    case 0x40: {
        const uint8_t status = Pull();
        const uint8_t low = Pull();
        const uint8_t high = Pull();
        cpu.SetStatusByte(status);
        cpu.I = false; // the pushed status carries I = 1
        cpu.B = false;
        m_next = uint16_t(low | high << 8);
        break;
    }
    case 0x00:
        PushReturnAddress(uint16_t(m_pc + 2), SLOT_INT_HIGH, SLOT_INT_LOW);
        cpu.I = true;
        cpu.B = true;
        Push(cpu.StatusByte(), SLOT_PUSHED);
        m_next = RawWord(IRQ_VECTOR);
        break;

    // ---- stack
    case 0x48: Push(cpu.A, SLOT_PUSHED); break;
    case 0xDA: Push(cpu.X, SLOT_PUSHED); break;
    case 0x08: Push(cpu.StatusByte(), SLOT_PUSHED); break;
    case 0x68: Load(cpu.A, Pull()); break;
    case 0xFA: Load(cpu.X, Pull()); break;
    case 0x28: cpu.SetStatusByte(Pull()); break;

    // ---- flags
    case 0x18: cpu.C = false; break;
    case 0x38: cpu.C = true; break;
    case 0x58: cpu.I = false; break;
    case 0x78: cpu.I = true; break;
    case 0xB8: cpu.V = false; break;
    case 0xD8: cpu.D = false; break;
    case 0xF8: cpu.D = true; break;
    case 0xEA: break; // NOP

    default: throw BaseCpuException{INVALID_OPCODE}; // unreachable: length was 0
    }

    cpu.InstructionCycles = m_cycles;
    return m_next;
}

template <Form F>
void Core<F>::EnterInterrupt()
{
    CpuState& cpu = m_cpu;
    if (cpu.I) return;
    m_interrupt = true;
    PushReturnAddress(cpu.PC, SLOT_INT_HIGH, SLOT_INT_LOW);
    cpu.I = true;
    cpu.B = false;
    Push(cpu.StatusByte(), SLOT_PUSHED);
    cpu.D = false;
    cpu.PC = RawWord(IRQ_VECTOR);
    AdvancePeripherals(m_chip, 7);
}

#undef ZQ_INLINE

} // namespace

uint16_t ExecuteInstruction(Chip& a_chip, uint16_t a_pc)
{
    return Core<Form::Debug>(a_chip, a_pc).Execute();
}

uint16_t FastExecuteInstruction(Chip& a_chip, uint16_t a_pc)
{
    return Core<Form::Fast>(a_chip, a_pc).Execute();
}

void EnterInterrupt(Chip& a_chip)
{
    Core<Form::Debug>(a_chip, a_chip.Cpu.PC).EnterInterrupt();
}

void FastEnterInterrupt(Chip& a_chip)
{
    Core<Form::Fast>(a_chip, a_chip.Cpu.PC).EnterInterrupt();
}
