// Which of the main window's commands may be used now.
//
// The simulation, file and register commands (32771-32807) and the recent projects change
// the chip, so they wait while a run thread exists; then only Break is offered among
// them, besides the two resets, which the run control serves during a run. Break needs a
// run. ReLoadBinFile needs loaded image files. The state commands change the chip too;
// Restart from State needs a state loaded before. Step Back and Reverse Run need a stop
// and a history that reaches back before the current position. Everything else (the view toggles, Find,
// the register check and write counts, Exit, About) is always offered.
#pragma once

struct CommandState {
    bool running = false;      // a run thread exists
    bool imagesLoaded = false; // the project's image file list is not empty
    bool stateLoaded = false;  // a state file was loaded: "Restart from State" has one
    bool canGoBack = false;    // the history reaches back before the current position
};

bool IsCommandEnabled(int a_nCommand, const CommandState& a_state);
