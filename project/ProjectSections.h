// ProjectSectionReader: reads one section of a project file in the option discipline.
// The host's CPU option reader and each device plug-in use it for their own section
// ($[CPUOption]$, $[LcdMatrix]$, $[ZQKey]$, $[QV5820]$).
//
//     ProjectSectionReader reader;
//     if (!reader.Open(projectPath)) return false;
//     while (reader.FindSection("$[LcdMatrix]$")) {
//         std::string line;
//         while (reader.NextEntry(line)) {
//             std::vector<std::string> tokens = SplitEntry(line);
//             ...
//         }
//     }
//
// A section runs to the next header line or the end of the file; the loop above takes
// every occurrence of the section, in file order. Lines are trimmed (comment after ";",
// trailing blanks and tabs), so a header may carry a comment.
#pragma once

#include <string>
#include <string_view>

#include "project/LineDisciplines.h"
#include "project/ProjectText.h"
#include "simio/SimIO.h"

class ProjectSectionReader {
public:
    // False when the file cannot be read whole as a project file.
    bool Open(const char* a_zProjectPath);
    // A device's LoadConfig: the text the host read for this project load when the host
    // offers it (ISimIOProjectText, through a_pHost), otherwise the file itself. a_pHost
    // may be null.
    bool Open(const char* a_zProjectPath, ISimIOLog* a_pHost);
    // The project file's text as a project load read it; the caller keeps it alive while
    // the sections are read.
    void OpenText(std::string_view a_text);

    // Reads on to the next header line whose whole trimmed text equals a_zHeader (for
    // example "$[CPUOption]$"), letter case aside. False at the end of the file.
    bool FindSection(const char* a_zHeader);

    // The next entry line of the section found last, trimmed. False at the next header
    // line (which the next FindSection looks at first) or at the end of the file.
    bool NextEntry(std::string& a_strLine);

private:
    bool NextLine(std::string& a_strLine);

    OptionLineReader m_reader;
    std::string m_strPendingHeader;
    bool m_bHasPendingHeader = false;
    bool m_bInSection = false;
};
