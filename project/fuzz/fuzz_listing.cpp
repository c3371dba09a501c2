// Arbitrary bytes as an assembler listing.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "project/ListFileRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    FuzzFile file(a_data, a_size, ".lst");
    ListFileRead reader;
    if (reader.Read(file.Path())) {
        // Every text lies inside the block and ends in a zero.
        for (const ListLine* line = reader.Begin(); line != reader.End(); ++line) {
            if (line->text.Length() < 0 || *line->text.End() != '\0') std::abort();
            line->text.Find("LDA");
        }
        reader.Reload();
    }
    reader.Clear();
    return 0;
}
