// Arbitrary bytes as a project file for the CPU option reader and a device's section.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "project/ProjectSections.h"
#include "project/ReadCpuOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    FuzzFile file(a_data, a_size, ".prj");
    CpuOptions options;
    ReadCpuOptions(file.Path(), options);

    ProjectSectionReader reader;
    if (reader.Open(file.Path())) {
        while (reader.FindSection("$[LcdMatrix]$")) {
            std::string line;
            while (reader.NextEntry(line)) SplitEntry(line);
        }
    }
    return 0;
}
