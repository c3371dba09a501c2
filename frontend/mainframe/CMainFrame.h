// CMainFrame: the debugger's main window. It owns the menu bar, the toolbar, the status
// bar and the fixed arrangement of panes — the listing/trace pane and the register view
// side by side on top, two memory dumps below — the three tool windows (I/O register
// report, watch, stack check) and the recent projects in "&File", and turns every command
// into calls on the run control, the project loader, the report windows and the device
// plug-ins. The layout, the tool windows' places, the register view's base, the stack
// colours, the last folder and the recent projects are read from the settings when the
// window is made and written when it closes.
//
// Everything here runs on the GUI thread. The run thread reaches the window only by
// posting commands (PostCommand): the stop command ID_RUN_STOPPED when a run has ended,
// ID_CLOCK_STATUS_CHANGED when the clock status changed. Nothing here ever makes the run
// thread wait: Break blocks this thread in StopRun until the run thread has ended, and
// the views are brought up to date when the stop command arrives.
//
// The window is "running" exactly while the run control has a run thread; pane 1, the
// enabled commands and the file watch timer follow that state.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "debug/Expression.h"
#include "debug/StepOut.h"
#include "frontend/common/FixedFont.h"
#include "frontend/mainframe/CommandEnabling.h"
#include "project/IProjectViews.h"
#include "utility/LRecentFileList.h"

class CDeviceWindowPlacer;
class COutputPane;
class CHtmlIORegWnd;
class CMemDump;
class CRegView;
class CStackCheckWnd;
class CCallStackWnd;
class CProfileWnd;
class CycleProfile;
class CStatusLetterPane;
class CTLisView;
class CWatchView;
class INotifier;
class Machine;
class MessageList;
class PluginBinding;
class ProjectLoader;
class QAction;
class RegistryBatch;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QtRecentFileMenu;
class History;
class SessionHistory;
class IDeviceStates;
class ViewSnapshot;
struct VersionInfo;
struct ViewState;

class CMainFrame : public QMainWindow, public IProjectViews {
    Q_OBJECT
public:
    static constexpr int FILE_WATCH_PERIOD_MS = 500;
    static constexpr int LISTING_WIDTH = 700;    // the listing column on a first start
    static constexpr int TOP_ROW_HEIGHT = 500;   // the listing row on a first start
    static constexpr int DUMP_ROW_HEIGHT = 500;  // the first memory dump on a first start
    static constexpr int STATUS_PANE_WIDTH = 100; // panes 1 and 2
    static constexpr int KEYBOARD_HEIGHT = 40;   // asked of the keyboard window under the LCD
    static constexpr int LIVE_UPDATE_PERIOD_MS = 100; // the views' refresh while running
    static constexpr int HISTORY_PANE_WIDTH = 150;
    // Shown when Step Back or Reverse Run find nothing further back.
    static constexpr const char* HISTORY_START_TEXT = "The history reaches no further back.";

    // The device views come from a_plugins whenever they are used: the plug-ins are bound
    // after the window is made. a_machine, a_plugins, a_notifier, a_messages, a_font and
    // a_version must outlive the window's use of them. a_strReportTemplate is the option
    // report template saved at start-up (empty: none), a_strReportPath the I/O register
    // report file written from it.
    CMainFrame(Machine& a_machine, const PluginBinding& a_plugins, INotifier& a_notifier, MessageList& a_messages,
               const FixedFont& a_font, const VersionInfo& a_version, const std::string& a_strReportTemplate,
               const std::string& a_strReportPath, QWidget* a_parent = nullptr);
    ~CMainFrame() override;

    // The project loader the commands work with (null: none yet, or none any more). The
    // first one also makes the watch window, which keeps that loader's symbol table: the
    // loader must outlive every later use of the window (the application sets null and
    // hides the frame before the loader goes).
    void SetProjectLoader(ProjectLoader* a_pLoader);
    // Appends the "&Help" pop-up with "About <body name>".
    void AddHelpMenu();

    // Loads a project as "&LoadProjectFile" does after its dialog: the load, the project
    // load report when a load message is more than information, then the file watch.
    bool LoadProject(const std::string& a_strPath);
    // "Save State..." and "Load State..." after their dialogs: the machine with its
    // devices to or from a state file, with the messages of either; a load brings every
    // view up to date and is what "Restart from State" goes back to.
    bool SaveState(const std::string& a_strPath);
    bool LoadState(const std::string& a_strPath);

    // Any command of the menus, the toolbar or the posted ones, as if chosen now. A
    // command that is not enabled now does nothing.
    void OnCommand(int a_nCommand);
    // The action of a menu item or toolbar button, or null.
    QAction* Action(int a_nCommand) const;
    bool IsRunning() const;
    // Enables, disables and checks every action by the current state.
    void UpdateCommandUI();

    // Once the window is shown: the LCD and keyboard windows as "&View LCD" shows them,
    // the LCD at its stored place or, on a first start, beside this window's frame.
    // a_done is called when they have their places.
    void ShowDeviceWindowsAtStart(std::function<void()> a_done = {});
    CDeviceWindowPlacer* Placer() const { return m_pPlacer; }

    // The program's quit: from the window's close on, the settings changes of this thread
    // (the window's and, through RegistryBatchLink, the plug-ins' as they shut down) are
    // collected, and CommitQuitSettings writes them as one change of the settings file.
    // Without it a close writes the window's settings at once.
    void CollectQuitSettings() { m_bCollectQuitSettings = true; }
    void CommitQuitSettings();

    // Steps 1-6 of the refresh after every step, stop, reset, load and PC change.
    void RefreshAllViews();

    // The run control's ClockStatusCallback: stores the value and posts
    // ID_CLOCK_STATUS_CHANGED; any thread.
    static void OnClockStatus(uint32_t a_nClockStatus, void* a_pContext);

    // ---- for the application and tests ------------------------------------------------
    CTLisView* LisView() const { return m_pwndLisView; }
    CRegView* RegView() const { return m_pwndRegView; }
    CMemDump* MemDump(int a_nIndex) const { return a_nIndex == 0 ? m_pwndDump0 : m_pwndDump1; }
    CStackCheckWnd* StackCheckWnd() const { return m_pwndStackCheck; }
    CWatchView* WatchView() const { return m_pwndWatch; }
    // The "Profile" window, null until first shown, and what is counted.
    CProfileWnd* ProfileWnd() const { return m_pwndProfile; }
    const CycleProfile& Profile() const { return *m_pProfile; }
    bool IsCycleColumnShown() const { return m_bCycleColumn; }
    // The dock under the listing where log points write (hidden until "Output" shows it).
    COutputPane* OutputPane() const { return m_pwndOutput; }
    CHtmlIORegWnd* IORegWnd() const { return m_pwndIOReg; }
    const LRecentFileList& RecentProjects() const { return m_recent; }
    QSplitter* RowSplitter() const { return m_pwndRows; }
    QSplitter* TopRowSplitter() const { return m_pwndTopRow; }
    QToolBar* ToolBar() const { return m_pwndToolBar; }
    // Status pane texts: 1 "Stop"/"Running", 2 the cycle count; pane 0 is the status
    // bar's message; 3-5 are the letters.
    QLabel* RunStatePane() const { return m_pwndRunState; }
    QLabel* CyclesPane() const { return m_pwndCycles; }
    // How far back Step Back and Reverse Run can go, e.g. "History: 12.5 s back".
    QLabel* HistoryPane() const { return m_pwndHistory; }
    History& GetHistory() const { return *m_pHistory; }
    CStatusLetterPane* LetterPane(int a_nIndex) const { return m_pwndLetters[a_nIndex]; }
    bool IsFileWatchActive() const;
    bool IsLiveUpdateOn() const { return m_bLiveUpdate; }
    const std::string& LastFolder() const { return m_strLastFolder; }

    // ---- IProjectViews ------------------------------------------------------------------
    void ShowTraceView() override;
    void ListingLoaded(bool a_bRead) override;
    void ShowPcLine() override;
    void RefreshAll() override;
    void WatchSymbolsChanged() override;
    void ProjectLoaded(const std::string& a_strFullPath, const std::string& a_strFolder) override;

protected:
    void customEvent(QEvent* a_event) override;
    void closeEvent(QCloseEvent* a_event) override;
    void showEvent(QShowEvent* a_event) override;

private:
    // ---- creation -------------------------------------------------------------------
    void CreatePanes();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* MakeAction(int a_nCommand, const char* a_zText);
    void WatchMenu(QMenu* a_pMenu);
    // The pane sizes, once the window has its size: the listing row and the first memory
    // dump get their heights in turn as far as the window allows, the second dump what
    // is left; the listing column its width, the register view the rest.
    void ApplyPaneSizes();

    // ---- settings (window layout, recent projects, last folder) ----------------------
    void LoadSettings();
    void SaveSettings();
    void AddRecentProject(const std::string& a_strFullPath);
    void OnRecentProject(int a_nCommand);
    // The recent entries' items follow the enabling rules of the chip commands.
    void UpdateRecentItems(bool a_bEnabled);
    // Makes the watch window on the first project loader, with the loader's symbols.
    void CreateWatchWindow();

    // ---- commands ---------------------------------------------------------------------
    void OnLoadProjectFile();
    void OnReLoadBinFile();
    void OnPowerOnReset();
    void OnReset();
    void OnSaveImage();
    void OnSaveState();
    void OnLoadState();
    void OnRestartFromState();
    void OnFind();
    void OnFindNext();
    void OnSingleStep();
    void OnStepOver();
    void OnStepBack();
    void OnReverseRun();
    void ShowTravelled();
    void ShowHistory();
    void CreateHistory();
    // The run control's slice-ended callback: the views' copy and the history.
    void OnSetPc();
    void OnBreak();
    void OnResetCycleCount();
    void OnViewLcd();
    void OnLcdConfig();
    void OnViewQv5820();
    void OnViewStackCheck();
    void OnResetWriteCount();
    void OnAbout();
    void OnTime();
    void OnLaunchFernlow();
    void OnRunStopped();
    void OnClockStatusChanged();

    // The windows and dialogs of the watch, the break points and the register reports.
    void OnViewWatch();
    void OnViewOutput();
    // A watchpoint stopped the last step or run: its line in the status bar and the pane.
    void ShowWatchStop(const std::string& a_strLine);
    void OnBreakPoint();
    // The loaded map's symbols, for the debugger's expressions.
    ExprSymbolLookup SymbolLookup() const;
    void OnStepOut();
    void OnRunToAddress(uint16_t a_nAddress);
    void OnEditBreakCondition(uint16_t a_nAddress);
    void OnViewCallStack();
    void RedrawCallStack();
    // The cycle profile (MainFrameProfile.cpp): counted while its window or the listing's
    // cycle column is shown; the listing shows a copy taken while stopped.
    void OnViewProfile();
    void OnViewCycleColumn();
    void RedrawProfile();
    void ResetProfile();
    // Before a run or a step: the run control counts into the profile only when it is seen.
    void InstallProfile();
    void UninstallProfile();
    void CreateProfile();
    // "ReadKeys+3": the nearest map symbol at or below an address, "" without one.
    std::string NameOfAddress(uint16_t a_nAddress) const;
    void OnViewRegister();
    void OnRegistersPrint();
    void OnRegistersSave();
    void OnRegisterCheck();
    void OnWriteCount();
    void OnProjLoadReport();
    // After a load: the project load report when a message is more than information.
    void ShowLoadReportIfNeeded();
    bool IsWatchWindowVisible() const;
    bool IsRegisterWindowVisible() const;

    // ---- running ----------------------------------------------------------------------
    enum class RunKind { Debug, StepOver, Free, StepOut };
    // Stops the file watch, "Running", the sound device told, snapshots, the run.
    void RunStart(RunKind a_kind, int32_t a_nRunTo);
    void SnapshotDumps();
    void ShowRunState();
    void ShowCycles();
    void PaintClockStatus(uint32_t a_nClockStatus);
    void NotFound();

    // ---- live update while running (MainFrameLive.cpp) ----------------------------------
    void CreateLiveUpdate();
    void OnViewLiveUpdate();
    void StartLiveUpdate();
    void StopLiveUpdate();
    void ShowLiveState(const ViewState* a_pState);
    void OnLiveUpdateTimer();

    // ---- the file watch and the application's activation -------------------------------
    void OnFileWatchTimer();
    // Runs the timer while stopped, active and with a project loader; stops it otherwise.
    void UpdateFileWatch();
    void OnApplicationStateChanged(Qt::ApplicationState a_state);

    CommandState CurrentCommandState() const;

    Machine& m_machine;
    const PluginBinding& m_plugins;
    INotifier& m_notifier;
    MessageList& m_messages;
    const FixedFont& m_font;
    const VersionInfo& m_version;
    ProjectLoader* m_pLoader = nullptr;

    QSplitter* m_pwndRows = nullptr;
    QSplitter* m_pwndTopRow = nullptr;
    CTLisView* m_pwndLisView = nullptr;
    CRegView* m_pwndRegView = nullptr;
    CMemDump* m_pwndDump0 = nullptr;
    CMemDump* m_pwndDump1 = nullptr;
    CStackCheckWnd* m_pwndStackCheck = nullptr;
    CCallStackWnd* m_pwndCallStack = nullptr; // made when first shown
    CProfileWnd* m_pwndProfile = nullptr;     // made when first shown
    std::unique_ptr<CycleProfile> m_pProfile;      // what runs and steps count into
    std::unique_ptr<CycleProfile> m_pProfileShown; // the listing's copy
    bool m_bCycleColumn = false;
    StepOutTarget m_stepOut;                  // the frame a Step Out run returns from
    CWatchView* m_pwndWatch = nullptr;
    COutputPane* m_pwndOutput = nullptr;
    CHtmlIORegWnd* m_pwndIOReg = nullptr;
    CDeviceWindowPlacer* m_pPlacer = nullptr;
    QToolBar* m_pwndToolBar = nullptr;
    QLabel* m_pwndRunState = nullptr;
    QLabel* m_pwndCycles = nullptr;
    QLabel* m_pwndHistory = nullptr;
    CStatusLetterPane* m_pwndLetters[3] = {};

    std::map<int, QAction*> m_actions;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pToolMenu = nullptr;
    QTimer* m_pFileWatch = nullptr;
    QMenu* m_pViewMenu = nullptr;
    std::unique_ptr<ViewSnapshot> m_pViewSnapshot;
    std::unique_ptr<ViewState> m_pLiveState;
    std::unique_ptr<SessionHistory> m_pSessionHistory;
    History* m_pHistory = nullptr;
    bool m_bRecordingRun = false; // the run going on is recorded in the history
    QTimer* m_pLiveTimer = nullptr;
    bool m_bLiveUpdate = true;
    bool m_bApplicationActive = false;
    bool m_bInFileWatch = false;
    std::string m_strLastFolder;
    std::string m_strLastState; // the state file loaded last
    // The pane sizes to start with; LoadSettings may replace a first start's.
    int m_nTopRowHeight = TOP_ROW_HEIGHT;
    int m_nDumpRowHeight = DUMP_ROW_HEIGHT;
    int m_nListingWidth = LISTING_WIDTH;
    bool m_bPanesSized = false;
    // The watch window's stored rectangle, kept until the window exists.
    std::optional<QRect> m_watchRect;
    std::unique_ptr<QtRecentFileMenu> m_pRecentMenu;
    LRecentFileList m_recent;
    // The last value the run control sent through OnClockStatus.
    std::atomic<uint32_t> m_nClockStatus{0};
    bool m_bCollectQuitSettings = false;
    std::unique_ptr<RegistryBatch> m_pQuitSettings;
};
