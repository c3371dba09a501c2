// A temporary folder for one test, removed with its content at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp fills in the XXXXXX in place, so pattern becomes the path of the created folder;
        // failure throws instead of leaving an empty path.
        std::string pattern = (std::filesystem::temp_directory_path() / "zqasm-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    // Copying is deleted so that two objects never remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string At(const std::string& a_name) const { return m_path + "/" + a_name; }

    std::string Write(const std::string& a_name, const std::string& a_text) const
    {
        const std::string path = At(a_name);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the path is returned. A failed write is not reported.
        std::ofstream(path, std::ios::binary) << a_text;
        return path;
    }
    std::string Read(const std::string& a_name) const
    {
        std::ifstream in(At(a_name), std::ios::binary);
        std::ostringstream text;
        // Copies the whole file byte for byte; a file that cannot be opened gives no characters.
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};
