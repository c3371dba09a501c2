// The main window's menu bar (menu 131), its toolbar and its command prompts as tables.
//
// Item texts are kept exactly as the menu shows them, with '&' before the mnemonic and a
// tab before the shown key ("&SingleStep\tF10"); MenuItemText and MenuItemKey split them
// for QAction, which shows the shortcut itself.
#pragma once

#include <QKeySequence>
#include <QString>

#include <span>

enum class MenuKind {
    Item,      // a command
    Separator,
    Popup,     // opens a pop-up; the entries up to its EndPopup belong to it
    EndPopup,
};

struct MenuEntry {
    MenuKind kind;
    const char* text; // Item and Popup
    int command;      // Item
    bool grayed;      // a Popup shown grayed
};

// Menu 131 in order, top-level pop-ups included. The recent projects and the "&Help"
// pop-up are added at run time.
std::span<const MenuEntry> MainMenuTable();

// Toolbar 131 in order; 0 stands for a separator.
std::span<const int> ToolbarTable();

// The prompt shown in the status bar's first pane while an item or button with this
// command is pointed at; empty when the command has none.
QString CommandPrompt(int a_nCommand);

// "&SingleStep\tF10" -> "&SingleStep"; "&Find\tAlt-F1" -> "&Find".
QString MenuItemText(const char* a_zText);
// The key after the tab as a shortcut: "F10", "Ctrl+F2", "Alt-F1" (Alt+F1), "Ctrl+Break"
// (Ctrl+Pause, the key that carries Break on a PC keyboard). Empty without a tab.
QKeySequence MenuItemKey(const char* a_zText);

// The "&Help" pop-up the application appends: its title and the format of its item
// ("About %s" with the body name).
inline constexpr const char* HELP_POPUP_TEXT = "&Help";
inline constexpr const char* ABOUT_ITEM_FORMAT = "About %s";

// Two items the application adds at the end of "&TOOL".
inline constexpr const char* TIME_ITEM_TEXT = "Time";
// At the end of "&View": the views refresh while the firmware runs.
inline constexpr const char* LIVE_UPDATE_ITEM_TEXT = "Live Update";
// After it: the output pane under the listing.
inline constexpr const char* OUTPUT_ITEM_TEXT = "Output";
// After it: each listing line's cycles from the profile in a column before its text.
inline constexpr const char* CYCLE_COLUMN_ITEM_TEXT = "Cycle Column";
// Said once in the status bar when a free run starts while watchpoints are set.
inline constexpr const char* FREE_RUN_IGNORES_WATCHPOINTS_TEXT = "The free run ignores watchpoints.";
inline constexpr const char* TAPE_OUT_ITEM_TEXT = "Tape Out...";
