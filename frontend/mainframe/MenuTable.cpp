/*
 * Builds the main window's menu, toolbar and status-bar prompts as constant tables, and the
 * helpers that split a menu item's text into its label and its shortcut. The menu is one flat
 * array in which each Popup entry opens a level and a later EndPopup closes it, so nesting comes
 * only from the order of entries. The toolbar is a list of command numbers in which 0 marks a
 * separator. CommandPrompt searches the prompt table by command, and the accessors hand out spans
 * over arrays that live for the whole program.
 */
#include "frontend/mainframe/MenuTable.h"

#include <array>

#include "frontend/common/CommandIds.h"

namespace {

// A pop-up carries no command (0); only pop-ups can be shown grayed.
constexpr MenuEntry Popup(const char* a_zText, bool a_bGrayed = false)
{
    return {MenuKind::Popup, a_zText, 0, a_bGrayed};
}
// Items are never grayed here: their state comes from the command's own update.
constexpr MenuEntry Item(const char* a_zText, int a_nCommand)
{
    return {MenuKind::Item, a_zText, a_nCommand, false};
}
// Separator and EndPopup carry no text, so their text pointer is null and must not be read.
constexpr MenuEntry SEPARATOR{MenuKind::Separator, nullptr, 0, false};
constexpr MenuEntry END_POPUP{MenuKind::EndPopup, nullptr, 0, false};

// Every Popup needs a matching END_POPUP further down. "Pro&File" is a grayed pop-up nested inside
// "&Sim", so two END_POPUPs in a row close it and then "&Sim".
constexpr auto MENU_131 = std::to_array<MenuEntry>({
    Popup("&File"),
    Item("&LoadProjectFile", ID_FILE_LOADPROJECTFILE),
    Item("ReLoadBinFile", ID_FILE_RELOADBINFILE),
    Item("PowerOn&Reset\tCtrl+F2", ID_FILE_POWERONRESET),
    Item("Reset\tCtrl+F1", ID_FILE_RESET),
    Item("&SaveImage", ID_FILE_SAVEIMAGE),
    Item("Save State...\tF6", ID_FILE_SAVESTATE),
    Item("Load State...\tF7", ID_FILE_LOADSTATE),
    Item("Restart from State\tF8", ID_FILE_RESTARTFROMSTATE),
    SEPARATOR,
    Item("E&xit", ID_APP_EXIT),
    END_POPUP,

    Popup("S&earch"),
    Item("&Find\tAlt-F1", ID_SEARCH_FIND),
    Item("Find&Next\tF1", ID_SEARCH_FINDNEXT),
    END_POPUP,

    Popup("&Sim"),
    Item("&SingleStep\tF10", ID_SIM_SINGLESTEP),
    Item("Step Bac&k\tShift+F10", ID_SIM_STEPBACK),
    Item("Step&Over\tF11", ID_SIM_STEPOVER),
    Item("Step O&ut\tShift+F11", ID_SIM_STEPOUT),
    Item("&Run\tF5", ID_SIM_RUN),
    Item("Re&verse Run\tShift+F5", ID_SIM_REVERSERUN),
    Item("FreeRun\tF4", ID_SIM_FREERUN),
    Item("Set&PC\tF3", ID_SIM_SETPC),
    SEPARATOR,
    Item("&Break\tCtrl+Break", ID_SIM_BREAK),
    Item("Break&Point\tF9", ID_SIM_BREAKPOINT),
    SEPARATOR,
    Item("ResetCycleCount\tCtrl+R", ID_SIM_RESETCYCLECOUNT),
    SEPARATOR,
    Popup("Pro&File", true),
    Item("&Add/Remove", ID_SIM_PROFILE_ADDREMOVE),
    Item("&Result", ID_SIM_PROFILE_RESULT),
    END_POPUP,
    END_POPUP,

    Popup("&LCD"),
    Item("&View LCD\tF2", ID_LCD_VIEW),
    Item("&Config", ID_LCD_CONFIG),
    END_POPUP,

    Popup("&View"),
    Item("&Toolbar", ID_VIEW_TOOLBAR),
    Item("&Status Bar", ID_VIEW_STATUS_BAR),
    Item("&Register", ID_VIEW_REGISTER),
    Item("&Watch", ID_VIEW_WATCH),
    Item("View QV5820", ID_VIEW_QV5820),
    Item("Stack Check", ID_VIEW_STACKCHECK),
    Item("Call Stack", ID_VIEW_CALLSTACK),
    Item("Profile", ID_VIEW_PROFILE),
    END_POPUP,

    Popup("&Registers"),
    Item("&Print", ID_REGISTERS_PRINT),
    Item("&Save", ID_REGISTERS_SAVE),
    Item("&RegisterCheck", ID_REGISTERS_CHECK),
    Item("WriteCount", ID_REGISTERS_WRITECOUNT),
    Item("ResetWriteCount", ID_REGISTERS_RESETWRITECOUNT),
    END_POPUP,

    Popup("&TOOL"),
    Item("&ProjLoadReport", ID_TOOL_PROJLOADREPORT),
    END_POPUP,
});

// Buttons appear in this order, and each 0 is a separator. A command placed here also needs a case
// in ToolbarImage, or its button gets an empty image.
constexpr auto TOOLBAR_131 = std::to_array<int>({
    ID_FILE_LOADPROJECTFILE, ID_FILE_RELOADBINFILE, ID_FILE_RESET, 0,
    ID_SIM_STEPBACK, ID_SIM_SINGLESTEP, ID_SIM_STEPOVER, ID_SIM_REVERSERUN, ID_SIM_RUN, ID_SIM_BREAK, ID_SIM_SETPC, ID_SIM_BREAKPOINT, 0,
    ID_SEARCH_FIND, ID_SEARCH_FINDNEXT, 0,
    ID_LCD_VIEW, ID_VIEW_QV5820, ID_VIEW_REGISTER, ID_VIEW_WATCH, ID_VIEW_STACKCHECK,
});

// Pairs a command number with the status-bar text shown while that command is pointed at.
struct Prompt {
    int command;
    const char* text;
};

// The order does not matter, because lookup scans the whole table and the first match wins.
// Commands missing here, such as ID_SIM_STEPOUT, get an empty prompt.
constexpr auto PROMPTS = std::to_array<Prompt>({
    {ID_SIM_SINGLESTEP, "\"Single step\" execution."},
    {ID_SIM_RUN, "Continuously execution."},
    {ID_SIM_BREAK, "Stop."},
    {ID_FILE_POWERONRESET, "Power On Reset"},
    {ID_SIM_SETPC, "Modify program counter."},
    {ID_SIM_BREAKPOINT, "Set break point."},
    {ID_FILE_SAVEIMAGE, "Save ROM image."},
    {ID_FILE_LOADPROJECTFILE, "Load Project File"},
    {ID_SIM_STEPOVER, "Step Over"},
    {ID_FILE_RELOADBINFILE, "Reload bin file"},
    {ID_SIM_FREERUN, "Run whitout debug"},
    {ID_VIEW_REGISTER, "Display registers status."},
    {ID_SIM_RESETCYCLECOUNT, "Clear \"Cycle counter\"."},
    {ID_REGISTERS_PRINT, "Print registers status."},
    {ID_TOOL_PROJLOADREPORT, "Report runtime error!"},
    {ID_LCD_CONFIG, "LCD configuration."},
    {ID_LCD_VIEW, "LCD display on / off."},
    {ID_FILE_RESET, "Reset"},
    {ID_REGISTERS_SAVE, "Save registers status to a file."},
    {ID_SEARCH_FIND, "Find string"},
    {ID_SEARCH_FINDNEXT, "Find Next String"},
    {ID_REGISTERS_CHECK, "Report none setting registers status."},
    {ID_REGISTERS_WRITECOUNT, "Report the \"Times-of-written counter\" of that the register."},
    {ID_REGISTERS_RESETWRITECOUNT, "Clear the \"Times-of-written counter\" to zero of that register."},
    {ID_VIEW_WATCH, "Watch Window"},
    {ID_VIEW_QV5820, "VIEW qv5820"},
    {ID_FILE_SAVESTATE, "Save the whole machine, devices included, to a state file."},
    {ID_FILE_LOADSTATE, "Restore the machine from a state file."},
    {ID_FILE_RESTARTFROMSTATE, "Return to the state file loaded last."},
    {ID_SIM_STEPBACK, "Go back one instruction."},
    {ID_SIM_REVERSERUN, "Go back to the last break point hit."},
});

} // namespace

// The span points at a namespace-scope constexpr array, so it stays valid for the program's
// lifetime.
std::span<const MenuEntry> MainMenuTable()
{
    return MENU_131;
}

std::span<const int> ToolbarTable()
{
    return TOOLBAR_131;
}

// Linear scan over about thirty entries; an empty QString means no prompt.
QString CommandPrompt(int a_nCommand)
{
    for (const Prompt& p : PROMPTS) {
        if (p.command == a_nCommand) return QString::fromUtf8(p.text);
    }
    return {};
}

// Cuts at the first tab and keeps the '&' mnemonic, which QAction needs. For example, "Set&PC\tF3"
// gives "Set&PC", and text without a tab comes back whole.
QString MenuItemText(const char* a_zText)
{
    const QString text = QString::fromUtf8(a_zText);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

// For example, "&Break\tCtrl+Break" becomes "Ctrl+Pause", and "Find&Next\tF1" becomes "F1".
// PortableText parses the English modifier names whatever the user's locale.
QKeySequence MenuItemKey(const char* a_zText)
{
    const QString text = QString::fromUtf8(a_zText);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {};
    // Everything after the tab is the key text, for example "Ctrl+F2" from
    // "PowerOn&Reset\tCtrl+F2".
    QString key = text.mid(tab + 1);
    // The menu writes "Alt-F1"; a PC keyboard's Break is Ctrl with the Pause key.
    key.replace(QStringLiteral("Alt-"), QStringLiteral("Alt+"));
    key.replace(QStringLiteral("Break"), QStringLiteral("Pause"));
    return QKeySequence::fromString(key, QKeySequence::PortableText);
}
