// The keys and value names of the per-user settings tree, below LRegKey::CurrentUser().
// Key paths separate their keys with backslashes, as in the registry. The "%..." names
// are printf formats of an index.
#pragma once

// The simulator program's key and its sub-keys.
inline constexpr char REG_KEY_TEVRIN[] = "software\\torvane\\Tevrin";
inline constexpr char REG_KEY_RECENT_FILE[] = "RecentFile";
inline constexpr char REG_KEY_MAIN_WINDOW[] = "MainW";
inline constexpr char REG_KEY_REGISTER_SHOW[] = "RegisterShow";
inline constexpr char REG_KEY_WATCH[] = "Watch";
inline constexpr char REG_KEY_STACK_CHECK[] = "DLGStackCheck";

// The plug-ins' own keys: the LCD panel and the display controller.
inline constexpr char REG_KEY_GLIMRA[] = "software\\torvane\\GLIMRA";
inline constexpr char REG_KEY_VANTOR[] = "software\\torvane\\Vantor";

// In REG_KEY_TEVRIN: folder of the last opened project (string, ends in the separator)
// and the register view's number base (number).
inline constexpr char REG_VAL_LAST_PATH[] = "LastPath";
inline constexpr char REG_VAL_VIEW_MODE[] = "ViewMode";
// In REG_KEY_TEVRIN, kept apart from the tree's fixed order: whether the views refresh
// while the firmware runs (number, 1 on, 0 off; missing: on).
inline constexpr char REG_VAL_LIVE_UPDATE[] = "LiveUpdate";

// In REG_KEY_RECENT_FILE: capacity, entry count, and the entries PATH00, PATH01, ...
inline constexpr char REG_VAL_RECENT_MAX[] = "MAX";
inline constexpr char REG_VAL_RECENT_CURRENT[] = "CURRENT";
inline constexpr char REG_VAL_RECENT_PATH_FORMAT[] = "PATH%02d";

// In REG_KEY_MAIN_WINDOW: the main window's normal rectangle (left, top, right, bottom)
// and the pane sizes: top row height, second row height, listing pane width.
inline constexpr char REG_VAL_MAIN_LEFT[] = "Mx1";
inline constexpr char REG_VAL_MAIN_TOP[] = "My1";
inline constexpr char REG_VAL_MAIN_RIGHT[] = "Mx2";
inline constexpr char REG_VAL_MAIN_BOTTOM[] = "My2";
inline constexpr char REG_VAL_TOP_ROW_HEIGHT[] = "S1";
inline constexpr char REG_VAL_SECOND_ROW_HEIGHT[] = "SR1";
inline constexpr char REG_VAL_LISTING_WIDTH[] = "S2";

// In REG_KEY_REGISTER_SHOW, REG_KEY_WATCH and REG_KEY_STACK_CHECK: the window's normal
// rectangle (left, top, right, bottom).
inline constexpr char REG_VAL_WINDOW_LEFT[] = "X1";
inline constexpr char REG_VAL_WINDOW_TOP[] = "Y1";
inline constexpr char REG_VAL_WINDOW_RIGHT[] = "X2";
inline constexpr char REG_VAL_WINDOW_BOTTOM[] = "Y2";

// In REG_KEY_STACK_CHECK: text and background colour of the stack list per slot kind
// 0-5. The index is padded with a space, not a zero: "ColorF 0", never "ColorF0".
inline constexpr char REG_VAL_STACK_TEXT_COLOR_FORMAT[] = "ColorF%2d";
inline constexpr char REG_VAL_STACK_BACK_COLOR_FORMAT[] = "ColorB%2d";
inline constexpr int STACK_COLOR_COUNT = 6;
