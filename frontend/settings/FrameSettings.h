// FrameSettings: the debugger's per-user settings under software\torvane\Tevrin, read once
// when the main window is made and written once when it closes.
//
// Loading walks the tree in its fixed order — the recent projects, "LastPath", the main
// window's rectangle and pane sizes (MainW), "ViewMode", then the rectangles of the I/O
// register report, watch and stack check windows and the stack colours — and the first
// fault of any kind (a missing key or value, a value of the wrong type) ends it: what was
// read stays, everything after it keeps its default, the top row becomes 500 pixels high,
// and nothing is reported. A broken tree never stops the program.
//
// Saving writes the same tree in the same order, making missing keys; the first fault ends
// it silently and what was written stays written. The whole save is one change of the
// settings file.
//
// The values are plain data; the main window applies them to its widgets. No Qt here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class LRecentFileList;

struct SettingsRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const SettingsRect&) const = default;
};

struct StackColorSetting {
    uint32_t text = 0;       // 0x00BBGGRR
    uint32_t background = 0; // 0x00BBGGRR
    bool operator==(const StackColorSetting&) const = default;
};

struct FrameSettings {
    static constexpr int32_t DEFAULT_TOP_ROW_HEIGHT = 500;
    static constexpr int32_t DEFAULT_SECOND_ROW_HEIGHT = 500;
    static constexpr int32_t DEFAULT_LISTING_WIDTH = 700;

    std::string lastPath; // ends in '/' when set
    // Rectangles read from the store; empty ones keep the window where it is.
    std::optional<SettingsRect> mainWindow;
    int32_t topRowHeight = DEFAULT_TOP_ROW_HEIGHT;
    int32_t secondRowHeight = DEFAULT_SECOND_ROW_HEIGHT;
    int32_t listingWidth = DEFAULT_LISTING_WIDTH;
    int32_t viewMode = 1; // register view base: 1 hexadecimal, 0 decimal
    std::optional<SettingsRect> registerReport;
    std::optional<SettingsRect> watch;
    std::optional<SettingsRect> stackCheck;
    // Read from the store or left as the stack window's defaults by the caller.
    std::array<std::optional<StackColorSetting>, 6> stackColors;

    bool operator==(const FrameSettings&) const = default;
};

// Reads the tree into a_settings (which holds the defaults) and the recent list. False
// when a fault ended the loading early (a_settings then holds what was read before it,
// the top row at its default).
bool LoadFrameSettings(FrameSettings& a_settings, LRecentFileList& a_recent);

// Writes the tree. Every rectangle and colour must be set (the main window passes its
// windows' current ones); an unset one is written as an empty rectangle / black. False
// when a fault ended the saving early.
bool SaveFrameSettings(const FrameSettings& a_settings, const LRecentFileList& a_recent);
