// Runner: what tevrin-run does once its command line is read. It starts the host as the
// debugger does (the same HostSession, the plug-ins from the program's folder, a hidden
// top-level widget as their main window), loads the project with the debugger's project
// loader, runs on this thread through the run control and reports.
//
// The run is the debugger's own loop (RunControl::RunOnThisThread): --free picks the free
// run, --realtime the paced loop, --until the run-to address, --break the break point
// list, --cycles the loop's own 64-bit cycle limit. What the loop does not know (the
// trace, the key schedule, the history's segments) is one stop predicate, installed only
// when one of them is asked for, so a plain run carries no per-step cost of its own. SIGINT and SIGTERM during the run stop it (RunInterrupt);
// the outputs are written as after any other end.
//
// Needs a QApplication on this thread (the plug-ins' windows are widgets).
#pragma once

#include <string>

#include "app/run/RunnerOptions.h"

// Exit statuses. A run stopped by SIGINT or SIGTERM ends as a simulation error would.
constexpr int RUN_EXIT_OK = 0;
constexpr int RUN_EXIT_SIMULATION_ERROR = 1;
constexpr int RUN_EXIT_FAILURE = 2;
// --replay-check found a replayed machine that differs from the recorded one.
constexpr int RUN_EXIT_REPLAY_DIFFERS = 3;

// Runs the whole session and returns the exit status. a_strProgramFolder ends in '/'.
int RunProject(const RunnerOptions& a_options, const std::string& a_strProgramFolder);
