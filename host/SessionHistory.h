// SessionHistory: the history (History) of a debug session on the bound device plug-ins,
// wired to the machine's run control.
//
// The devices' states are those of the bound plug-ins (PluginStates), looked up when the
// history first needs them: a host may make its history before it binds the plug-ins. The
// run control's slice-ended callback feeds the history (and then a further callback the
// host gives, e.g. the views' snapshot); its reset callback records resets. The run
// control keeps them: the SessionHistory lives while runs and resets can happen (a host
// may be torn down after its machine, so it does not reach back to unhook them).
//
// What its owner does around the machine's course is the same for every host:
//     BeforeRun / AfterRun       around a debug run (not a free run: that ends the history)
//     BeforeStep / AfterStep     around a single step
//     AfterEdit                  after registers, memory or the cycle count were changed
//     Restart or Clear           after a project was (re)loaded
#pragma once

#include <memory>

#include "cpu/Machine.h"
#include "history/History.h"
#include "host/PluginBinding.h"

class SessionHistory {
public:
    SessionHistory(Machine& a_machine, const PluginBinding& a_plugins, const HistoryLimits& a_limits = HistoryLimits{},
                   SliceEndedCallback a_alsoSliceEnded = nullptr, void* a_alsoContext = nullptr);
    ~SessionHistory();
    SessionHistory(const SessionHistory&) = delete;
    SessionHistory& operator=(const SessionHistory&) = delete;

    History& Get() { return *m_pHistory; }

private:
    static void OnSliceEnded(void* a_pContext);

    std::unique_ptr<IDeviceStates> m_pDevices;
    std::unique_ptr<History> m_pHistory;
    SliceEndedCallback m_alsoSliceEnded;
    void* m_pAlsoContext;
};
