// The option report template's working copy: at start-up the program has its template
// library write the template of its chip model to a new file, expands that file for every
// report, and deletes it at exit.
//
// The library is loaded by full path from the program's own folder (never through the
// library search or the current folder, which a project load changes), used for the one
// call and released at once. The copy gets a unique name made with mkstemp ("HTM" and six
// random characters), created with mode 0600 before anyone else can claim the name, in
// the program's folder when writable, otherwise in the cache folder (ReportFolder.h).
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* TEMPLATE_LIBRARY_FILE = "ZqData.dll";
inline constexpr const char* TEMPLATE_COPY_PREFIX = "HTM";

// The template's name in the library: the model followed by "_HTM".
std::string TemplateNameOf(std::string_view a_model);

// Saves the template of a_model from the template library in a_programFolder. Returns the
// copy's full path, or the empty text when the library or its export is missing, no
// unique file can be made, or the library fails to write it (no file is left behind).
std::string SaveReportTemplate(std::string_view a_model, const std::string& a_programFolder);

// The same for this build's model (VersionInfo's model word) and the running program.
std::string SaveReportTemplate();

// Deletes the copy at a_strPath, if any, and forgets the path. Called at exit.
void DeleteReportTemplate(std::string& a_strPath);
