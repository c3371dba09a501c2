// The debugger's command numbers: menu items, toolbar buttons, accelerators and the
// commands posted to the main window. Menus, prompts and enabling rules are keyed by them.
#pragma once

enum CommandId : int {
    // posted to the main window
    ID_CLOCK_STATUS_CHANGED = 104, // the run control saw a new ClockStatus
    ID_CLOCK_STATUS_PANES = 103,   // the three status letter panes

    // "&File"
    ID_FILE_LOADPROJECTFILE = 32781,
    ID_FILE_RELOADBINFILE = 32787,
    ID_FILE_POWERONRESET = 32775,
    ID_FILE_RESET = 32806,
    ID_FILE_SAVEIMAGE = 32780,
    ID_FILE_SAVESTATE = 32860,
    ID_FILE_LOADSTATE = 32861,
    ID_FILE_RESTARTFROMSTATE = 32862,
    ID_APP_EXIT = 57665,
    ID_FILE_MRU_FIRST = 40000,
    ID_FILE_MRU_LAST = 40009,

    // "S&earch"
    ID_SEARCH_FIND = 32808,
    ID_SEARCH_FINDNEXT = 32809,

    // "&Sim"
    ID_SIM_SINGLESTEP = 32772,
    ID_SIM_STEPOVER = 32785,
    ID_SIM_STEPOUT = 32782,
    ID_SIM_RUN = 32773,
    ID_SIM_FREERUN = 32791,
    ID_SIM_SETPC = 32778,
    ID_SIM_BREAK = 32774,
    ID_SIM_BREAKPOINT = 32779,
    ID_SIM_RESETCYCLECOUNT = 32796,
    ID_SIM_PROFILE_ADDREMOVE = 32789,
    ID_SIM_PROFILE_RESULT = 32790,
    // going back in the history of the session
    ID_SIM_STEPBACK = 32870,
    ID_SIM_REVERSERUN = 32871,

    // "&LCD"
    ID_LCD_VIEW = 32801,
    ID_LCD_CONFIG = 32800,

    // "&View"
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_REGISTER = 32794,
    ID_VIEW_WATCH = 32818,
    ID_VIEW_QV5820 = 32819,
    ID_VIEW_STACKCHECK = 32820,
    ID_VIEW_CALLSTACK = 32821,

    // "&Registers"
    ID_REGISTERS_PRINT = 32798,
    ID_REGISTERS_SAVE = 32807,
    ID_REGISTERS_CHECK = 32811,
    ID_REGISTERS_WRITECOUNT = 32816,
    ID_REGISTERS_RESETWRITECOUNT = 32817,

    // "&TOOL"
    ID_TOOL_PROJLOADREPORT = 32799,

    // the application's own commands
    ID_APP_TIME = 32804,
    ID_APP_LAUNCHFERNLOW = 32805,
    ID_APP_ABOUT = 57664,
    // "&View": the views refresh while the firmware runs (checked while on)
    ID_VIEW_LIVE_UPDATE = 32830,
    // "&View": the output pane of log points and watchpoint stops (checked while shown)
    ID_VIEW_OUTPUT = 32831,
    // "&View": the cycle profile window, and the listing's cycle column (checked while shown)
    ID_VIEW_PROFILE = 32832,
    ID_VIEW_CYCLE_COLUMN = 32833,

    // the stop command, posted when a run thread ends
    ID_RUN_STOPPED = 57346,

    // the listing's context menu and the register view's menu
    ID_LISTING_ADD_BREAKPOINT = 107,
    ID_LISTING_REMOVE_BREAKPOINT = 108,
    ID_REGVIEW_HEX = 32776,
    ID_REGVIEW_DEC = 32777,
};
