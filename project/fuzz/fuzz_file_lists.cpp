// Arbitrary bytes as a project file for the file-list reader.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "project/ReadFileLists.h"

namespace {

// Records nothing. LoadImage succeeds for any non-empty path, so the reader also goes down its
// success branch.
class NullSink : public IProjectFileSink {
public:
    void ClearSymbols() override {}
    bool LoadImage(const std::string& a_strFullPath, uint32_t) override { return !a_strFullPath.empty(); }
    void ListingFile(const std::string&) override {}
    void SymbolFile(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    FuzzFile file(a_data, a_size, ".prj");
    NullSink sink;
    ProjectFileLists lists;
    // Only crashes count; the result and lists are not checked.
    ReadFileLists(file.Path(), lists, sink);
    return 0;
}
