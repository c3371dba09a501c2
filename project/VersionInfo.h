// VersionInfo: the build's version record, fixed at start-up, and the texts made from it.
//
// The model word selects the option report template; the body word is the chip name the
// devices are asked to accept (CheckChip) and the first line of the tape-out hand-off;
// g_strBodyName, the body word without its leading "RK", is what the user sees (window
// title, About).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VersionInfo {
    std::string ModelWord;
    std::string BodyWord;
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t ReleaseKind = 0; // 0 "Alpha", 1 "Beta", 2 "Release" (ReleaseWord)
    std::string BuildDate;   // the compiler's date text, e.g. "Jun  2 2005"
    std::string BuildTime;   // e.g. "15:00:09"
    std::string Note;
};

inline constexpr std::string_view MODEL_WORD = "RK4410";
inline constexpr std::string_view BODY_WORD = "RK5120";

// The body word with its first two letters removed when they are "RK".
constexpr std::string_view BodyNameOf(std::string_view a_word)
{
    return a_word.substr(0, 2) == "RK" ? a_word.substr(2) : a_word;
}

static_assert(BODY_WORD.size() > 2, "the body word must be longer than 2 characters");
inline constexpr std::string_view g_strBodyName = BodyNameOf(BODY_WORD);

// This build's record: RK4410 / RK5120, 1.11, release kind 0, the compile date and time,
// the note "Two channels support".
VersionInfo MakeVersionInfo();

// "%s v%d.%02d %s" with the body name, the version and the release word: the first line
// of the About text and the main window's title.
std::string VersionTitle(const VersionInfo& a_version, std::string_view a_bodyName);

// The About box text: "%s v%d.%02d %s\n\nBuild Time:%s %s" (body name, major, minor,
// release word, build date, build time), then "\nNote:\n" and the note unless it is empty.
std::string AboutText(const VersionInfo& a_version, std::string_view a_bodyName);
