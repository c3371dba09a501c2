// Points the settings store at a fresh temporary folder for the length of one test, the
// way the program finds it: through XDG_CONFIG_HOME.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SettingsLocation.h"

class TemporaryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_bHadConfig tells an unset variable from one set to an empty text, so TearDown restores
        // exactly what was there.
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        m_bHadConfig = saved != nullptr;
        if (m_bHadConfig) m_strSavedConfig = saved;
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strRoot = pattern;
        // Overwrites any caller's value, so every store lookup during the test resolves below the
        // fresh root.
        setenv("XDG_CONFIG_HOME", m_strRoot.c_str(), 1);
    }

    void TearDown() override
    {
        if (m_bHadConfig) {
            setenv("XDG_CONFIG_HOME", m_strSavedConfig.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(m_strRoot, ignored);
    }

    // SetUp does not create this folder; WriteStoreFile does.
    std::string Folder() const { return m_strRoot + "/" + SettingsLocation::FOLDER_NAME; }
    std::string StorePath() const { return Folder() + "/" + SettingsLocation::FILE_NAME; }

    void WriteStoreFile(const std::string& a_content) const
    {
        std::filesystem::create_directories(Folder());
        std::ofstream(StorePath(), std::ios::binary) << a_content;
    }

    std::string ReadFile(const std::string& a_strPath) const
    {
        // Binary mode, so the test sees the store's bytes with no line-end translation.
        std::ifstream in(a_strPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Protected so a test can point the environment at another folder below the same root, which
    // TearDown still removes.
    std::string m_strRoot;

private:
    bool m_bHadConfig = false;
    std::string m_strSavedConfig;
};
