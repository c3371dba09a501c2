// The demo firmware assembled by the zqasm command into a temporary folder, next to a copy
// of its project file, as the build does into build/demo.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "tools/zqasm/Driver.h"

class DemoBuild {
public:
    DemoBuild()
    {
        const std::string demo = ZQASM_DEMO_DIR;
        std::filesystem::copy_file(demo + "/demo.prj", m_folder.At("demo.prj"));
        std::ostringstream out;
        std::ostringstream err;
        m_status = zqasm::RunZqasm({demo + "/demo.asm", "-o", m_folder.At("demo.bin"), "-l",
                                    m_folder.At("demo.lst"), "-m", m_folder.At("demo.map")},
                                   out, err);
        m_messages = err.str();
    }

    int Status() const { return m_status; }
    const std::string& Messages() const { return m_messages; }
    std::string At(const std::string& a_name) const { return m_folder.At(a_name); }
    std::string Read(const std::string& a_name) const { return m_folder.Read(a_name); }

private:
    TempFolder m_folder;
    int m_status = -1;
    std::string m_messages;
};
