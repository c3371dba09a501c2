/*
 * ReadSoundSection walks every $[Aurix30]$ section of the project with ProjectSectionReader and
 * hands each entry to ReadSoundLine. ReadSoundLine splits the entry into key and value and fills
 * SoundOptions. Any line it does not take goes to the report callback as MSG_LINE_PROBLEM text.
 */
#include "plugins/sound/model/SoundSection.h"

#include <cstdio>

#include "plugins/sound/model/SoundMessages.h"
#include "project/ProjectPaths.h"
#include "project/ProjectSections.h"
#include "project/ProjectText.h"

namespace {

bool IsBlank(char a_c)
{
    return a_c == ' ' || a_c == '\t';
}

void Report(const SoundProblemReport& a_report, const std::string& a_strLine, const char* a_zProblem)
{
    if (!a_report) return;
    // The line is at most 1023 characters: the text fits the log whole.
    const int length = std::snprintf(nullptr, 0, MSG_LINE_PROBLEM, a_strLine.c_str(), a_zProblem);
    // snprintf measured the length without the terminator; a negative result gives an empty text,
    // and the write below puts its terminating zero in the extra byte std::string keeps after its
    // characters.
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, MSG_LINE_PROBLEM, a_strLine.c_str(), a_zProblem);
    a_report(text);
}

} // namespace

void ReadSoundLine(const std::string& a_strLine, const std::string& a_strFolder, SoundOptions& a_options,
                   const SoundProblemReport& a_report)
{
    // The key runs to a blank or '='; the value is the rest, after one optional '='.
    size_t i = 0;
    while (i < a_strLine.size() && IsBlank(a_strLine[i])) ++i;
    const size_t keyStart = i;
    while (i < a_strLine.size() && !IsBlank(a_strLine[i]) && a_strLine[i] != '=') ++i;
    const std::string key = a_strLine.substr(keyStart, i - keyStart);
    while (i < a_strLine.size() && IsBlank(a_strLine[i])) ++i;
    // So "wav = a b.wav", "wav=a b.wav" and "wav a b.wav" all give key "wav" and value "a b.wav";
    // in "wav==x" the second '=' stays in the value.
    if (i < a_strLine.size() && a_strLine[i] == '=') ++i;
    while (i < a_strLine.size() && IsBlank(a_strLine[i])) ++i;
    const std::string value = a_strLine.substr(i);

    if (!EqualsNoCase(key, "wav")) {
        Report(a_report, a_strLine, MSG_UNKNOWN_ENTRY);
    } else if (value.empty()) {
        Report(a_report, a_strLine, MSG_NO_FILE_NAME);
    } else {
        a_options.wavPath = EntryFullPath(a_strFolder, value);
    }
}

bool ReadSoundSection(const char* a_zProjectPath, SoundOptions& a_options, const SoundProblemReport& a_report,
                      ISimIOLog* a_pHost)
{
    ProjectSectionReader reader;
    if (a_zProjectPath == nullptr || !reader.Open(a_zProjectPath, a_pHost)) return false;
    const std::string folder = ProjectFolder(a_zProjectPath);
    // A fresh local means the result never keeps the caller's earlier wavPath, and a later wav
    // entry simply overwrites an earlier one.
    SoundOptions options;
    while (reader.FindSection(SOUND_SECTION_HEADER)) {
        std::string line;
        while (reader.NextEntry(line)) ReadSoundLine(line, folder, options, a_report);
    }
    a_options = std::move(options);
    return true;
}
