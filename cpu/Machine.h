// Machine: one simulated chip with everything that drives it — the chip model (on the
// heap, it is large), the break point list and the run control.
//
// Nothing here is static: a test, the debugger and the headless runner each make their
// own Machine. Destroying a Machine stops its run first.
#pragma once

#include <memory>

#include "chip/Chip.h"
#include "cpu/BreakPointList.h"
#include "cpu/RunControl.h"

class Machine {
public:
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Chip& GetChip() { return *m_chip; }
    const Chip& GetChip() const { return *m_chip; }
    BreakPointList& GetBreakPoints() { return m_breakPoints; }
    RunControl& GetRunControl() { return m_runControl; }

private:
    // Declared in this order so that the run control, which uses the other two, goes
    // first when the Machine is destroyed.
    std::unique_ptr<Chip> m_chip;
    BreakPointList m_breakPoints;
    RunControl m_runControl;
};
