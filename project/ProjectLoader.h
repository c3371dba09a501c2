// ProjectLoader: the current project and what is done with it — LoadProject, the watch
// on the loaded image files and their reloading.
//
// It owns the project's state (the loaded image files, the listing and symbol file names,
// the chip options, the symbol table and the listing's lines) and works on one Machine.
// The front end reaches it from its user-interface thread only, and only while no run
// thread exists: a load or a reload rewrites the program image and resets the chip.
//
// LoadProject(path):
//   1. make the project file's folder the current folder ("Wrong directory, can't set
//      directory path as %s." and stop when that fails);
//   2. empty the MessageList;
//   3. trace view; read the project file, once, whole; read $[LoadFile]$, $[ListFile]$,
//      $[MapFile]$ from its text (a project file that cannot be opened stops the load
//      here, silently, with the previous project intact; one that is no regular file or
//      is larger than PROJECT_FILE_LIMIT stops it with a message in the MessageList);
//   4. read $[CPUOption]$ from the same text into the chip's options;
//   5. LoadConfig(full path of the project file) on the devices: LCD, keyboard, sound,
//      display controller, results not used; meanwhile the host's ISimIOProjectText
//      answers that path with the text read in step 3;
//   6. power-on reset;
//   7. show the program counter's line, refresh every view;
//   8. hand the project's full path and folder to the front end (last folder, recent
//      projects).
//
// Every file the project names is read with the safe whole-file reader: an image, listing
// or map that is no regular file or is past its limit is not read, and the MessageList
// says which and why (level 2, so that the load report opens). Running out of memory
// ends the load with a message there too; it never ends the program.
#pragma once

#include <array>
#include <string>

#include "cpu/Machine.h"
#include "project/IProjectViews.h"
#include "project/ListFileRead.h"
#include "project/MessageList.h"
#include "project/ReadCpuOptions.h"
#include "project/ReadFileLists.h"
#include "project/ProjectTextShare.h"
#include "project/SymbolTool.h"
#include "simio/SimIO.h"
#include "utility/INotifier.h"

// The devices' configuration interfaces in the order they read the project file.
enum DeviceSlot { SLOT_LCD, SLOT_KEYBOARD, SLOT_SOUND, SLOT_DISPLAY, SLOT_COUNT };
using DeviceConfigs = std::array<ISimIOConfig*, SLOT_COUNT>;

class ProjectLoader : private IProjectFileSink {
public:
    // The devices start as the null devices.
    ProjectLoader(Machine& a_machine, MessageList& a_messages, INotifier& a_notifier, IProjectViews& a_views);
    ProjectLoader(const ProjectLoader&) = delete;
    ProjectLoader& operator=(const ProjectLoader&) = delete;

    // The bound devices' ISimIOConfig, indexed by DeviceSlot; a null entry is passed over.
    void SetDeviceConfigs(const DeviceConfigs& a_configs) { m_configs = a_configs; }
    // The host's ISimIOProjectText: the devices' LoadConfig find the project's text there
    // (null: they read the file themselves).
    void SetProjectTextShare(ProjectTextShare* a_pShare) { m_pTextShare = a_pShare; }

    // The whole project load (steps above). False when the folder could not be made
    // current or the project file could not be opened.
    bool LoadProject(const std::string& a_strPath);

    // True when at least one loaded image file now has a later last-write time than the
    // one recorded; the new times are recorded. A file whose time cannot be read counts
    // as unchanged.
    bool ImageFilesChanged();
    // Loads every image file again in project order and stops with false at the first
    // one that fails (symbols and listing then stay as they were). Otherwise reads the
    // symbol file again, has the watch list look its names up again, reads the listing
    // again and returns what the listing reader returned.
    bool ReloadImageFiles();
    // The "ReloadBinFile" command and a Yes to the change question: ReloadImageFiles,
    // power-on reset, the program counter's line, every view refreshed.
    void ReloadAndReset();
    // The file watch timer's tick: when an image file changed, ask "Bin files are
    // changed.  Reload the new files?" (caption "File Changed!", question, Yes/No) and on
    // Yes ReloadAndReset. Either way the new times stay recorded, so the question comes
    // again only after a further change. True when the question was asked. The caller
    // stops its timer around the call, as the question waits for the user.
    bool WatchImageFiles();

    const ProjectFileLists& Lists() const { return m_lists; }
    const ImageFileList& Images() const { return m_lists.images; }
    const std::string& ListingFileName() const { return m_lists.listingFile; }
    const std::string& SymbolFileName() const { return m_lists.symbolFile; }
    const CpuOptions& Options() const { return m_options; }
    const SymbolTool& Symbols() const { return m_symbols; }
    const ListFileRead& Listing() const { return m_listing; }

private:
    // The file-list reader's sink.
    void ClearSymbols() override;
    bool LoadImage(const std::string& a_strFullPath, uint32_t a_offset) override;
    void ListingFile(const std::string& a_strFullPath) override;
    void SymbolFile(const std::string& a_strFullPath) override;

    // Steps 3 to 8 of LoadProject.
    bool LoadProjectFile(const std::string& a_strFullPath, const std::string& a_strFolder);
    // A load report entry (level 2); an empty text adds nothing.
    void AddProblem(const std::string& a_strText);
    // Empty the symbol table and read a_strPath into it (nothing to read when empty).
    void ReadSymbols(const std::string& a_strPath);
    // Read the listing and tell the views; false without a listing file.
    bool ReadListing(const std::string& a_strPath);
    void PowerOnResetAndShow();

    Machine& m_machine;
    MessageList& m_messages;
    INotifier& m_notifier;
    IProjectViews& m_views;
    DeviceConfigs m_configs;
    ProjectTextShare* m_pTextShare = nullptr;

    ProjectFileLists m_lists;
    CpuOptions m_options;
    SymbolTool m_symbols;
    ListFileRead m_listing;
};
