/*
 * Loads a project. It changes into the project's folder, reads the project file once and hands
 * that text to the file-list, CPU-option and device-config readers, then resets the chip and
 * updates the views. The loader itself receives the file-list reader's callbacks (*this), loading
 * images, the listing and symbols through LoadImage, ListingFile and SymbolFile. Every problem
 * becomes an error entry in the shared MessageList. The images' stored write times let
 * WatchImageFiles offer a reload and reset.
 */
#include "project/ProjectLoader.h"

#include <unistd.h>

#include <cstdio>
#include <new>
#include <vector>

#include "project/ProjectPaths.h"
#include "simio/NullDevice.h"
#include "utility/FileInfo.h"
#include "utility/PathHelpers.h"
#include "utility/WholeFile.h"

namespace {

std::string WithFolder(const char* a_zFormat, const std::string& a_strFolder)
{
    // snprintf with a null buffer returns the length it needs; one more byte holds the NUL.
    // Example: "%s" with "/a/b/" needs 5, giving a vector of 6.
    std::vector<char> text(std::snprintf(nullptr, 0, a_zFormat, a_strFolder.c_str()) + 1u);
    std::snprintf(text.data(), text.size(), a_zFormat, a_strFolder.c_str());
    return text.data();
}

} // namespace

ProjectLoader::ProjectLoader(Machine& a_machine, MessageList& a_messages, INotifier& a_notifier,
                             IProjectViews& a_views)
    : m_machine(a_machine), m_messages(a_messages), m_notifier(a_notifier), m_views(a_views)
{
    m_configs.fill(NullDeviceConfig());
}

bool ProjectLoader::LoadProject(const std::string& a_strPath)
{
    // The full path is made before the current folder changes, so that a relative path
    // still names the same file afterwards; the devices get it too.
    const std::string folder = ProjectFolder(a_strPath.c_str());
    // For a name without '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole name
    // is kept: "demo.prj" in folder "/home/x/" becomes "/home/x/demo.prj".
    const std::string fullPath = folder + a_strPath.substr(a_strPath.find_last_of('/') + 1);

    std::string directory = folder;
    if (directory.size() > 1) SetTrailingBackslash(directory, 0);
    // On this failure the load stops before the messages are cleared, so the previous load's
    // messages remain.
    if (directory.empty() || chdir(directory.c_str()) != 0) {
        ShowError(m_notifier, WithFolder("Wrong directory, can't set directory path as %s.", directory));
        return false;
    }

    // Cleared only once the folder is set, so the report afterwards holds this load's messages
    // alone.
    m_messages.Clear();

    m_views.ShowTraceView();
    try {
        return LoadProjectFile(fullPath, folder);
    } catch (const std::bad_alloc&) {
        // Whatever was read stays as far as it got; the program goes on.
        AddProblem("Not enough memory to load the project " + fullPath + ".");
        return false;
    }
}

bool ProjectLoader::LoadProjectFile(const std::string& a_strFullPath, const std::string& a_strFolder)
{
    // Read once: every reader of the project's sections takes this text.
    std::string text;
    const WholeFileStatus status = ReadWholeFile(a_strFullPath.c_str(), PROJECT_FILE_LIMIT, text);
    if (status != WholeFileStatus::Read) {
        AddProblem(WholeFileProblem(status, a_strFullPath, PROJECT_FILE_LIMIT));
        return false;
    }
    // The file lists come first, with this loader receiving each listed file. Images, symbols and
    // the listing are therefore loaded before the CPU options and device configs are applied.
    ReadFileListsText(a_strFullPath.c_str(), text, m_lists, *this);

    ReadCpuOptionsText(text, m_options);
    Chip& chip = m_machine.GetChip();
    chip.Per.ExternalOscillatorKind = m_options.ExternalOscillatorKind;
    chip.Per.LcdUpdateFreq = m_options.LcdUpdateFreq;

    {
        // The publication's scope covers only the devices' LoadConfig calls and ends before the
        // reset.
        const ProjectTextShare::Publication published(m_pTextShare, a_strFullPath, text);
        for (ISimIOConfig* config : m_configs) {
            if (config != nullptr) SIMIO_CALL(config, LoadConfig, a_strFullPath.c_str());
        }
    }

    PowerOnResetAndShow();
    m_views.ProjectLoaded(a_strFullPath, a_strFolder);
    return true;
}

void ProjectLoader::AddProblem(const std::string& a_strText)
{
    // Empty text means no problem, so callers can pass any Problem() text without checking it.
    if (!a_strText.empty()) m_messages.Add(SIMIO_LOG_ERROR, a_strText);
}

bool ProjectLoader::ImageFilesChanged()
{
    bool changed = false;
    for (ImageFileEntry& image : m_lists.images) {
        uint64_t lastWrite = 0;
        try {
            GetFileTimes(image.path.c_str(), nullptr, nullptr, &lastWrite);
        } catch (const LException&) {
            continue; // deleted or unreachable for now: no change to report
        }
        // Only a later time counts. Storing it here means a change is reported once, even if the
        // user then declines the reload.
        if (lastWrite > image.lastWriteTime) {
            image.lastWriteTime = lastWrite;
            changed = true;
        }
    }
    return changed;
}

bool ProjectLoader::ReloadImageFiles()
{
    try {
        for (const ImageFileEntry& image : m_lists.images) {
            // The first image that fails ends the reload; the symbols and listing are then not
            // read again.
            if (!LoadImage(image.path, image.offset)) return false;
        }
        ReadSymbols(m_lists.symbolFile);
        m_views.WatchSymbolsChanged();
        // The result is the listing's, so it is also false when the project names no listing.
        return ReadListing(m_lists.listingFile);
    } catch (const std::bad_alloc&) {
        AddProblem("Not enough memory to read the project's files again.");
        return false;
    }
}

void ProjectLoader::ReloadAndReset()
{
    // The reset follows even when reloading failed.
    ReloadImageFiles();
    PowerOnResetAndShow();
}

bool ProjectLoader::WatchImageFiles()
{
    // Returns true whenever a change was found, whatever the user answers.
    if (!ImageFilesChanged()) return false;
    if (m_notifier.Show("Bin files are changed.  Reload the new files?", "File Changed!", NotifyIcon::Question,
                        NotifyButtons::YesNo) == NotifyAnswer::Yes) {
        ReloadAndReset();
    }
    return true;
}

void ProjectLoader::ClearSymbols()
{
    // The project file is open: what the previous project named goes, so that a project
    // without a listing or map never shows or reloads the previous one's.
    m_symbols.Clear();
    m_listing.Clear();
}

bool ProjectLoader::LoadImage(const std::string& a_strFullPath, uint32_t a_offset)
{
    std::string problem;
    const bool loaded = m_machine.GetChip().LoadBinFile(a_strFullPath.c_str(), a_offset, &problem);
    AddProblem(problem);
    return loaded;
}

void ProjectLoader::ListingFile(const std::string& a_strFullPath)
{
    ReadListing(a_strFullPath);
}

void ProjectLoader::SymbolFile(const std::string& a_strFullPath)
{
    ReadSymbols(a_strFullPath);
}

void ProjectLoader::ReadSymbols(const std::string& a_strPath)
{
    m_symbols.Clear();
    // Cleared first, so a project without a symbol file is left with no symbols.
    if (a_strPath.empty()) return;
    m_symbols.Read(a_strPath.c_str());
    AddProblem(m_symbols.Problem());
}

bool ProjectLoader::ReadListing(const std::string& a_strPath)
{
    // With no path, the listing is left as it is and the views are not told.
    if (a_strPath.empty()) return false;
    const bool read = m_listing.Read(a_strPath.c_str());
    AddProblem(m_listing.Problem());
    m_views.ListingLoaded(read);
    return read;
}

void ProjectLoader::PowerOnResetAndShow()
{
    // Through the run control, which reports a register fault to the chip's error sink.
    m_machine.GetRunControl().RequestPowerOnReset();
    m_views.ShowPcLine();
    m_views.RefreshAll();
}
