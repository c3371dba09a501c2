// ChipFields: every field of the CPU and peripheral records, in the order the machine
// state keeps them. One list serves saving, restoring and comparing, so a field is
// either in all three or in none.
//
// A visitor is called as a_visit("Name", field) for every field; fields are numbers,
// truth values or arrays of bytes. Adding a field to CpuState, TimerState or
// PeripheralState means adding it here too (the size checks below fail until then) and
// raising STATE_FORMAT_VERSION in SnapshotFile.h.
#pragma once

#include <string>

#include "chip/CpuState.h"
#include "chip/PeripheralState.h"

static_assert(sizeof(CpuState) == 288, "CpuState changed: list the new field in state/ChipFields.h");
static_assert(sizeof(TimerState) == 16, "TimerState changed: list the new field in state/ChipFields.h");
static_assert(sizeof(PeripheralState) == 172,
              "PeripheralState changed: list the new field in state/ChipFields.h");

template <typename Cpu, typename Visit>
void VisitCpuFields(Cpu& a_cpu, Visit&& a_visit)
{
    a_visit("A", a_cpu.A);
    a_visit("X", a_cpu.X);
    a_visit("SP", a_cpu.SP);
    a_visit("PC", a_cpu.PC);
    a_visit("N", a_cpu.N);
    a_visit("V", a_cpu.V);
    a_visit("B", a_cpu.B);
    a_visit("D", a_cpu.D);
    a_visit("I", a_cpu.I);
    a_visit("Z", a_cpu.Z);
    a_visit("C", a_cpu.C);
    a_visit("PreviousPC", a_cpu.PreviousPC);
    a_visit("LowestSP", a_cpu.LowestSP);
    a_visit("StackBase", a_cpu.StackBase);
    a_visit("StackSlotKinds", a_cpu.StackSlotKinds);
    a_visit("Opcode", a_cpu.Opcode);
    a_visit("InstructionCycles", a_cpu.InstructionCycles);
    a_visit("WriteAddress", a_cpu.WriteAddress);
}

template <typename Timer, typename Visit>
void VisitTimerFields(Timer& a_timer, const char* a_zName, Visit&& a_visit)
{
    const std::string name(a_zName);
    a_visit((name + ".Reload").c_str(), a_timer.Reload);
    a_visit((name + ".Count").c_str(), a_timer.Count);
    a_visit((name + ".HighLatch").c_str(), a_timer.HighLatch);
    a_visit((name + ".Phase").c_str(), a_timer.Phase);
}

template <typename Per, typename Visit>
void VisitPeripheralFields(Per& a_per, Visit&& a_visit)
{
    a_visit("PaLatch", a_per.PaLatch);
    a_visit("PcLatch", a_per.PcLatch);
    a_visit("PdLatch", a_per.PdLatch);
    a_visit("PaPins", a_per.PaPins);
    a_visit("PcPins", a_per.PcPins);
    a_visit("PdPins", a_per.PdPins);
    a_visit("PcSegMask", a_per.PcSegMask);
    a_visit("PdSegMask", a_per.PdSegMask);
    VisitTimerFields(a_per.Timer0, "Timer0", a_visit);
    VisitTimerFields(a_per.Timer1, "Timer1", a_visit);
    a_visit("RcOscHz", a_per.RcOscHz);
    a_visit("XtalHz", a_per.XtalHz);
    a_visit("FRc", a_per.FRc);
    a_visit("FSub", a_per.FSub);
    a_visit("FHigh", a_per.FHigh);
    a_visit("FCpu", a_per.FCpu);
    a_visit("BaseTimerRate", a_per.BaseTimerRate);
    a_visit("Timer0Rate", a_per.Timer0Rate);
    a_visit("Timer1Rate", a_per.Timer1Rate);
    a_visit("LcdFrameRate", a_per.LcdFrameRate);
    a_visit("WatchdogSelect", a_per.WatchdogSelect);
    a_visit("CyclesPer10ms", a_per.CyclesPer10ms);
    a_visit("CyclesPerLcdRefresh", a_per.CyclesPerLcdRefresh);
    a_visit("CrystalRunning", a_per.CrystalRunning);
    a_visit("RcRunning", a_per.RcRunning);
    a_visit("SubClockOn", a_per.SubClockOn);
    a_visit("Timer0On", a_per.Timer0On);
    a_visit("Timer1On", a_per.Timer1On);
    a_visit("WatchdogOn", a_per.WatchdogOn);
    a_visit("LcdInterruptOn", a_per.LcdInterruptOn);
    a_visit("CpuClockOn", a_per.CpuClockOn);
    a_visit("Halted", a_per.Halted);
    a_visit("ClockStatus", a_per.ClockStatus);
    a_visit("AudioMode", a_per.AudioMode);
    a_visit("LcdCommons", a_per.LcdCommons);
    a_visit("LcdSegments", a_per.LcdSegments);
    a_visit("StickyWatchdog", a_per.StickyWatchdog);
    a_visit("ExternalOscillatorKind", a_per.ExternalOscillatorKind);
    a_visit("LcdUpdateFreq", a_per.LcdUpdateFreq);
    a_visit("BasePhase", a_per.BasePhase);
    a_visit("LcdPhase", a_per.LcdPhase);
    a_visit("WatchdogCount", a_per.WatchdogCount);
    a_visit("SourceEvents", a_per.SourceEvents);
    a_visit("IrqLatch", a_per.IrqLatch);
    a_visit("TotalCycles", a_per.TotalCycles);
    a_visit("SliceCycles", a_per.SliceCycles);
    a_visit("LcdCycles", a_per.LcdCycles);
    a_visit("DacOut0", a_per.DacOut0);
    a_visit("DacOut1", a_per.DacOut1);
    a_visit("PortEdges", a_per.PortEdges);
    a_visit("PreviousPortA", a_per.PreviousPortA);
    a_visit("UnsettledCycles", a_per.UnsettledCycles); // 0 outside a run
    a_visit("CyclesToEvent", a_per.CyclesToEvent);     // recomputed at each run start
}
