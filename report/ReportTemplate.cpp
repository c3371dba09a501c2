#include "report/ReportTemplate.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/SharedLibrary.h"
#include "project/VersionInfo.h"
#include "report/ReportFolder.h"
#include "report/templates/SaveHtmlFile.h"
#include "utility/PathHelpers.h"

namespace {

// Creates an empty file with a unique name in a_folder (ending in '/'); its path, or the
// empty text.
std::string MakeUniqueFile(const std::string& a_folder)
{
    if (a_folder.empty()) return std::string();
    const std::string pattern = a_folder + TEMPLATE_COPY_PREFIX + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return std::string();
    close(fd);
    return std::string(name.data());
}

} // namespace

std::string TemplateNameOf(std::string_view a_model)
{
    return std::string(a_model) + "_HTM";
}

std::string SaveReportTemplate(std::string_view a_model, const std::string& a_programFolder)
{
    if (a_programFolder.empty()) return std::string();
    std::string libraryPath = a_programFolder;
    SetTrailingBackslash(libraryPath, 1);
    libraryPath += TEMPLATE_LIBRARY_FILE;

    SharedLibrary library;
    if (!library.Open(libraryPath)) return std::string();
    const auto saveHtmlFile = library.Function<SaveHtmlFileFunction>(SAVE_HTML_FILE_EXPORT);
    if (saveHtmlFile == nullptr) return std::string();

    std::string path = MakeUniqueFile(ReportOutputFolder(a_programFolder));
    // The folder may look writable and still refuse (a read-only file system, a full disk).
    if (path.empty()) path = MakeUniqueFile(ReportCacheFolder());
    if (path.empty()) return std::string();

    const bool saved = saveHtmlFile(TemplateNameOf(a_model).c_str(), path.c_str()) != 0;
    library.Close();
    if (!saved) DeleteReportTemplate(path);
    return path;
}

std::string SaveReportTemplate()
{
    return SaveReportTemplate(MODEL_WORD, GetModuleFolder());
}

void DeleteReportTemplate(std::string& a_strPath)
{
    if (!a_strPath.empty()) unlink(a_strPath.c_str());
    a_strPath.clear();
}
