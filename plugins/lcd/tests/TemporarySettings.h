// Points the settings store at a fresh temporary folder for one test, through
// XDG_CONFIG_HOME as the program finds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// While alive, each instance points XDG_CONFIG_HOME at a new folder made by mkdtemp. On
// destruction it restores the earlier value and removes the folder. Copying is deleted, so only
// one object restores and removes.
class TemporarySettings {
public:
    TemporarySettings()
    {
        // Records whether the variable existed, so the destructor can unset it rather than restore
        // a value.
        if (const char* saved = std::getenv("XDG_CONFIG_HOME")) m_saved = saved, m_hadSaved = true;
        std::string pattern = (std::filesystem::temp_directory_path() / "glimra-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        m_root = pattern;
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    }
    ~TemporarySettings()
    {
        if (m_hadSaved) {
            setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ignored;
        // Errors while removing are ignored, so the destructor never throws.
        std::filesystem::remove_all(m_root, ignored);
    }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

private:
    std::string m_root;
    std::string m_saved;
    bool m_hadSaved = false;
};
