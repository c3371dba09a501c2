/*
 * Reads and writes the main window's settings tree through LRegKey, with ReadSettings and
 * WriteSettings walking the same keys in the same order. LoadFrameSettings and SaveFrameSettings
 * each wrap one walk in a RegistryBatch and turn the first exception into a false result. Reading
 * fills the caller's FrameSettings and recent list in place, so fields reached before a fault keep
 * the stored values and later ones keep whatever the caller put there. Writing turns unset
 * optionals into zero values.
 */
#include "frontend/settings/FrameSettings.h"

#include <cstdio>

#include "platform/RegistryBatch.h"
#include "utility/LException.h"
#include "utility/LRecentFileList.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

// Formats one int into a 32-byte buffer; snprintf cuts off a longer name rather than overflowing.
std::string IndexedName(const char* a_zFormat, int a_nIndex)
{
    char name[32];
    std::snprintf(name, sizeof name, a_zFormat, a_nIndex);
    return name;
}

// Values are stored as unsigned 32-bit numbers, and the cast lets negative coordinates written by
// WriteRect come back unchanged, e.g. -8 stored as 0xFFFFFFF8 reads back as -8.
int32_t GetInt(const LRegKey& a_key, const char* a_zName)
{
    return int32_t(a_key.GetDword(a_zName));
}

// The four corners in the order the tree keeps them: left, right, top, bottom.
SettingsRect ReadRect(const LRegKey& a_key, const char* a_zLeft, const char* a_zRight, const char* a_zTop,
                      const char* a_zBottom)
{
    SettingsRect r;
    r.left = GetInt(a_key, a_zLeft);
    r.right = GetInt(a_key, a_zRight);
    r.top = GetInt(a_key, a_zTop);
    r.bottom = GetInt(a_key, a_zBottom);
    return r;
}

// An unset rectangle is written as all zeros, so on the next load it comes back as a set but empty
// SettingsRect, not as no value.
void WriteRect(LRegKey& a_key, const std::optional<SettingsRect>& a_rect, const char* a_zLeft, const char* a_zRight,
               const char* a_zTop, const char* a_zBottom)
{
    const SettingsRect r = a_rect.value_or(SettingsRect{});
    a_key.SetDword(a_zLeft, uint32_t(r.left));
    a_key.SetDword(a_zRight, uint32_t(r.right));
    a_key.SetDword(a_zTop, uint32_t(r.top));
    a_key.SetDword(a_zBottom, uint32_t(r.bottom));
}

// Any throw from an Open or a Get ends the walk at that step, and the caller catches it. The order
// here must match WriteSettings, or a tree written there would not read back.
void ReadSettings(FrameSettings& a_settings, LRecentFileList& a_recent)
{
    LRegKey program;
    program.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    // The recent list is read first, so a fault in it leaves every field of a_settings at the
    // caller's defaults.
    a_recent.Load(program);
    a_settings.lastPath = program.GetString(REG_VAL_LAST_PATH);

    LRegKey main;
    main.Open(program, REG_KEY_MAIN_WINDOW);
    a_settings.mainWindow =
        ReadRect(main, REG_VAL_MAIN_LEFT, REG_VAL_MAIN_RIGHT, REG_VAL_MAIN_TOP, REG_VAL_MAIN_BOTTOM);
    a_settings.topRowHeight = GetInt(main, REG_VAL_TOP_ROW_HEIGHT);
    a_settings.secondRowHeight = GetInt(main, REG_VAL_SECOND_ROW_HEIGHT);
    a_settings.listingWidth = GetInt(main, REG_VAL_LISTING_WIDTH);

    // ViewMode sits on the program key, not under MainW, and is read only after all of the main
    // window's values.
    a_settings.viewMode = GetInt(program, REG_VAL_VIEW_MODE);

    // Returns the opened key so the stack check window's key can be reused for its colours without
    // opening it again.
    const auto readWindow = [&](const char* a_zKey, std::optional<SettingsRect>& a_rect) {
        LRegKey key;
        key.Open(program, a_zKey);
        a_rect = ReadRect(key, REG_VAL_WINDOW_LEFT, REG_VAL_WINDOW_RIGHT, REG_VAL_WINDOW_TOP, REG_VAL_WINDOW_BOTTOM);
        return key;
    };
    readWindow(REG_KEY_REGISTER_SHOW, a_settings.registerReport);
    readWindow(REG_KEY_WATCH, a_settings.watch);
    const LRegKey stack = readWindow(REG_KEY_STACK_CHECK, a_settings.stackCheck);
    // The value names come from the index through the format strings; the tests read index 5 as
    // "ColorB 5".
    for (int i = 0; i < STACK_COLOR_COUNT; ++i) {
        StackColorSetting color;
        color.text = stack.GetDword(IndexedName(REG_VAL_STACK_TEXT_COLOR_FORMAT, i).c_str());
        color.background = stack.GetDword(IndexedName(REG_VAL_STACK_BACK_COLOR_FORMAT, i).c_str());
        a_settings.stackColors[size_t(i)] = color;
    }
}

// Create makes any missing key on the way, so a first save builds the whole tree.
void WriteSettings(const FrameSettings& a_settings, const LRecentFileList& a_recent)
{
    LRegKey program;
    program.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    a_recent.Save(program);
    program.SetString(REG_VAL_LAST_PATH, a_settings.lastPath.c_str());

    LRegKey main;
    main.Create(program, REG_KEY_MAIN_WINDOW);
    WriteRect(main, a_settings.mainWindow, REG_VAL_MAIN_LEFT, REG_VAL_MAIN_RIGHT, REG_VAL_MAIN_TOP,
              REG_VAL_MAIN_BOTTOM);
    main.SetDword(REG_VAL_TOP_ROW_HEIGHT, uint32_t(a_settings.topRowHeight));
    main.SetDword(REG_VAL_SECOND_ROW_HEIGHT, uint32_t(a_settings.secondRowHeight));
    main.SetDword(REG_VAL_LISTING_WIDTH, uint32_t(a_settings.listingWidth));

    program.SetDword(REG_VAL_VIEW_MODE, uint32_t(a_settings.viewMode));

    const auto writeWindow = [&](const char* a_zKey, const std::optional<SettingsRect>& a_rect) {
        LRegKey key;
        key.Create(program, a_zKey);
        WriteRect(key, a_rect, REG_VAL_WINDOW_LEFT, REG_VAL_WINDOW_RIGHT, REG_VAL_WINDOW_TOP, REG_VAL_WINDOW_BOTTOM);
        return key;
    };
    writeWindow(REG_KEY_REGISTER_SHOW, a_settings.registerReport);
    writeWindow(REG_KEY_WATCH, a_settings.watch);
    LRegKey stack = writeWindow(REG_KEY_STACK_CHECK, a_settings.stackCheck);
    for (int i = 0; i < STACK_COLOR_COUNT; ++i) {
        // An unset colour is written as 0 for both text and background.
        const StackColorSetting color = a_settings.stackColors[size_t(i)].value_or(StackColorSetting{});
        stack.SetDword(IndexedName(REG_VAL_STACK_TEXT_COLOR_FORMAT, i).c_str(), color.text);
        stack.SetDword(IndexedName(REG_VAL_STACK_BACK_COLOR_FORMAT, i).c_str(), color.background);
    }
}

} // namespace

bool LoadFrameSettings(FrameSettings& a_settings, LRecentFileList& a_recent)
{
    // One consistent reading of the file for the whole tree.
    RegistryBatch snapshot;
    try {
        ReadSettings(a_settings, a_recent);
        return true;
    } catch (...) {
        // The first fault ends the loading; the top row falls back to its default height.
        a_settings.topRowHeight = FrameSettings::DEFAULT_TOP_ROW_HEIGHT;
        return false;
    }
}

bool SaveFrameSettings(const FrameSettings& a_settings, const LRecentFileList& a_recent)
{
    // One change of the settings file; on a fault what was written before it is kept.
    RegistryBatch batch;
    try {
        WriteSettings(a_settings, a_recent);
    } catch (...) {
        batch.Commit();
        return false;
    }
    // A walk with no fault still counts as a failure unless the commit returns 0.
    return batch.Commit() == 0;
}
