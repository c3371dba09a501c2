// The project file's $[Aurix30]$ sections, read in the option discipline:
//
//     $[Aurix30]$
//     wav = sound.wav        ; also "wav=sound.wav" or "wav sound.wav"
//
//     wav FILE   record everything the device plays into FILE, a WAV file made anew at
//                each project load; the name is relative to the project's folder and
//                may hold blanks (it runs to the end of the line)
//
// Keys compare without regard to letter case; a later entry overrides an earlier one.
// A line that is not understood is reported and skipped; the rest is still read.
#pragma once

#include <functional>
#include <string>

#include "simio/SimIO.h"

inline constexpr char SOUND_SECTION_HEADER[] = "$[Aurix30]$";

struct SoundOptions {
    std::string wavPath; // full path; empty: no recording
};

// Receives the text of each problem (MSG_LINE_PROBLEM filled in), for the error log.
using SoundProblemReport = std::function<void(const std::string& a_strText)>;

// Reads every $[Aurix30]$ section of the project into a_options, which starts from no
// options. False, with a_options untouched, when the file cannot be opened.
// The text the host read is taken when a_pHost offers it.
bool ReadSoundSection(const char* a_zProjectPath, SoundOptions& a_options, const SoundProblemReport& a_report,
                      ISimIOLog* a_pHost = nullptr);

// One entry line (trimmed, comment removed); file names against a_strFolder.
void ReadSoundLine(const std::string& a_strLine, const std::string& a_strFolder, SoundOptions& a_options,
                   const SoundProblemReport& a_report);
