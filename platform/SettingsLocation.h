// Where the current user's settings store lives: $XDG_CONFIG_HOME/torvane, or
// ~/.config/torvane when XDG_CONFIG_HOME is unset, empty or relative (the XDG rule).
// The environment is read on every call, so a test can move the store by setting
// XDG_CONFIG_HOME.
#pragma once

#include <cstdint>
#include <string>

class SettingsLocation {
public:
    static constexpr const char* FOLDER_NAME = "torvane";
    static constexpr const char* FILE_NAME = "settings.reg";

    // 0 with the folder (no trailing slash), or an errno value when no home is known.
    static int32_t Folder(std::string& a_strFolder);
    // Makes the folder and its missing parents (mode 0700); 0 or an errno value.
    static int32_t MakeFolder(const std::string& a_strFolder);
};
