#include "project/ProjectLoader.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "project/ProjectPaths.h"
#include "simio/NullDevice.h"
#include "utility/FileInfo.h"
#include "utility/PathHelpers.h"

namespace {

std::string WithFolder(const char* a_zFormat, const std::string& a_strFolder)
{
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
    const std::string fullPath = folder + a_strPath.substr(a_strPath.find_last_of('/') + 1);

    std::string directory = folder;
    if (directory.size() > 1) SetTrailingBackslash(directory, 0);
    if (directory.empty() || chdir(directory.c_str()) != 0) {
        ShowError(m_notifier, WithFolder("Wrong directory, can't set directory path as %s.", directory));
        return false;
    }

    m_messages.Clear();

    m_views.ShowTraceView();
    if (!ReadFileLists(fullPath.c_str(), m_lists, *this)) return false;

    ReadCpuOptions(fullPath.c_str(), m_options);
    Chip& chip = m_machine.GetChip();
    chip.Per.ExternalOscillatorKind = m_options.ExternalOscillatorKind;
    chip.Per.LcdUpdateFreq = m_options.LcdUpdateFreq;

    for (ISimIOConfig* config : m_configs) {
        if (config != nullptr) SIMIO_CALL(config, LoadConfig, fullPath.c_str());
    }

    PowerOnResetAndShow();
    m_views.ProjectLoaded(fullPath, folder);
    return true;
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
        if (lastWrite > image.lastWriteTime) {
            image.lastWriteTime = lastWrite;
            changed = true;
        }
    }
    return changed;
}

bool ProjectLoader::ReloadImageFiles()
{
    Chip& chip = m_machine.GetChip();
    for (const ImageFileEntry& image : m_lists.images) {
        if (!chip.LoadBinFile(image.path.c_str(), image.offset)) return false;
    }
    ReadSymbols(m_lists.symbolFile);
    m_views.WatchSymbolsChanged();
    return ReadListing(m_lists.listingFile);
}

void ProjectLoader::ReloadAndReset()
{
    ReloadImageFiles();
    PowerOnResetAndShow();
}

bool ProjectLoader::WatchImageFiles()
{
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
    return m_machine.GetChip().LoadBinFile(a_strFullPath.c_str(), a_offset);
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
    if (!a_strPath.empty()) m_symbols.Read(a_strPath.c_str());
}

bool ProjectLoader::ReadListing(const std::string& a_strPath)
{
    if (a_strPath.empty()) return false;
    const bool read = m_listing.Read(a_strPath.c_str());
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
