// EditGate: asked before a view changes the simulated chip on the user's request (a
// register or memory edit). The main window answers false while a run thread owns the
// chip; an unset gate allows every edit.
#pragma once

#include <functional>

using EditGate = std::function<bool()>;

inline bool EditAllowed(const EditGate& a_gate)
{
    return !a_gate || a_gate();
}
