/*
 * Builds the fixed version record and turns it into the title line and the About text. AboutText
 * starts with VersionTitle, so both share one format.
 */
#include "project/VersionInfo.h"

#include <cstdio>

#include "utility/ReleaseWord.h"

VersionInfo MakeVersionInfo()
{
    VersionInfo version;
    version.ModelWord = MODEL_WORD;
    version.BodyWord = BODY_WORD;
    version.Major = 1;
    version.Minor = 11;
    version.ReleaseKind = 0;
    version.BuildDate = __DATE__;
    version.BuildTime = __TIME__;
    version.Note = "Two channels support";
    return version;
}

std::string VersionTitle(const VersionInfo& a_version, std::string_view a_bodyName)
{
    const std::string name(a_bodyName);
    const char* release = ReleaseWord(a_version.ReleaseKind);
    // With a null buffer snprintf only counts. The string is sized to that count, and the second
    // call writes count+1 bytes, the terminator landing in std::string's own trailing slot. Minor
    // 5 prints as "05".
    const int n = std::snprintf(nullptr, 0, "%s v%d.%02d %s", name.c_str(), int(a_version.Major),
                                int(a_version.Minor), release);
    std::string text(static_cast<size_t>(n), '\0');
    std::snprintf(text.data(), text.size() + 1, "%s v%d.%02d %s", name.c_str(), int(a_version.Major),
                  int(a_version.Minor), release);
    return text;
}

std::string AboutText(const VersionInfo& a_version, std::string_view a_bodyName)
{
    // "%s v%d.%02d %s\n\nBuild Time:%s %s"
    std::string text = VersionTitle(a_version, a_bodyName) + "\n\nBuild Time:" + a_version.BuildDate + " " +
                       a_version.BuildTime;
    // An empty note adds nothing, not even the "Note:" heading.
    if (!a_version.Note.empty()) text += "\nNote:\n" + a_version.Note;
    return text;
}
