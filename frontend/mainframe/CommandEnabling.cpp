/*
 * Answers, for one command id, whether it is enabled, given a CommandState snapshot. Ids with
 * their own rule are settled in the switch first. The rest fall back to the chip-command range
 * test, and any id not covered by either is enabled.
 */
#include "frontend/mainframe/CommandEnabling.h"

#include "frontend/common/CommandIds.h"

namespace {

constexpr int FIRST_CHIP_COMMAND = 32771;
constexpr int LAST_CHIP_COMMAND = 32807;

bool IsChipCommand(int a_nCommand)
{
    // Both ranges are inclusive at both ends, and the recent-project entries count as chip
    // commands.
    return (a_nCommand >= FIRST_CHIP_COMMAND && a_nCommand <= LAST_CHIP_COMMAND) ||
           (a_nCommand >= ID_FILE_MRU_FIRST && a_nCommand <= ID_FILE_MRU_LAST);
}

} // namespace

bool IsCommandEnabled(int a_nCommand, const CommandState& a_state)
{
    switch (a_nCommand) {
    case ID_FILE_POWERONRESET:
    case ID_FILE_RESET:
    // Their handlers only toggle a window, so they stay in reach during a run.
    case ID_VIEW_REGISTER:
    case ID_LCD_VIEW:
        return true;
    case ID_SIM_BREAK:
        return a_state.running;
    case ID_FILE_RELOADBINFILE:
        return !a_state.running && a_state.imagesLoaded;
    case ID_FILE_SAVESTATE:
    case ID_FILE_LOADSTATE:
        return !a_state.running;
    case ID_FILE_RESTARTFROMSTATE:
        return !a_state.running && a_state.stateLoaded;
    case ID_SIM_STEPBACK:
    case ID_SIM_REVERSERUN:
        return !a_state.running && a_state.canGoBack;
    default:
        break;
    }
    // Because the switch returns first, a command with its own case follows that rule even if its
    // id lies inside the chip range.
    if (IsChipCommand(a_nCommand)) return !a_state.running;
    return true;
}
