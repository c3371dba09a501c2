// Arbitrary bytes as a project file for the sound device's $[Aurix30]$ reader, and each
// line of them as an entry on its own.
#include <cstdint>
#include <string>

#include "plugins/sound/model/SoundSection.h"
#include "project/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    size_t problems = 0;
    const SoundProblemReport count = [&problems](const std::string&) { ++problems; };

    FuzzFile file(a_data, a_size, ".prj");
    SoundOptions options;
    ReadSoundSection(file.Path(), options, count);

    const std::string text(reinterpret_cast<const char*>(a_data), a_size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ReadSoundLine(text.substr(start, end - start), "/project/", options, count);
        start = end + 1;
    }
    return 0;
}
