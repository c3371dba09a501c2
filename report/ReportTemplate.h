// The option report template's working copy: at start-up the program has its template
// library write the template of its chip model to a new file, expands that file for every
// report, and deletes it at exit.
//
// The library is loaded by full path from the program's own folder (never through the
// library search or the current folder, which a project load changes), used for the one
// call and released at once. The copy gets a unique name made with mkstemp ("HTM", the
// process id, "-" and six random characters: HTM4711-a8Xk2Q), created with mode 0600
// before anyone else can claim the name, in the program's folder when writable,
// otherwise in the cache folder (ReportFolder.h).
//
// A process killed without a chance to clean up (SIGKILL, a crash) leaves its copy
// behind; the process id in the name lets the next start tell such a copy from the copy
// of an instance that still runs, and remove only the former.
#pragma once

#include <sys/types.h>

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

// The process id in the name of a template copy, or 0 for any other name.
pid_t TemplateCopyOwner(std::string_view a_name);

// Deletes the template copies in a_folder whose process no longer runs; never this
// process's, never one whose process runs (or may run, as far as can be seen), never
// anything but a regular file with a copy's name. SaveReportTemplate calls it.
void RemoveStaleTemplateCopies(const std::string& a_folder);

// Deletes the copy at a_strPath, if any, and forgets the path. Called at exit.
void DeleteReportTemplate(std::string& a_strPath);
