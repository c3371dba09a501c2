// CMainFrame: creation, the menus, toolbar and status bar, the command dispatch and the
// enabling of the commands. The commands themselves are in MainFrameCommands.cpp, the
// run start and stop, the file watch and the activation in MainFrameRun.cpp.
#include "frontend/mainframe/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <vector>

#include "cpu/Machine.h"
#include "history/History.h"
#include "host/SessionHistory.h"
#include "cpu/ViewSnapshot.h"
#include "frontend/common/CommandIds.h"
#include "frontend/common/QtRecentFileMenu.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CDeviceWindowPlacer.h"
#include "frontend/mainframe/CStatusLetterPane.h"
#include "frontend/mainframe/CommandEvent.h"
#include "frontend/mainframe/MenuTable.h"
#include "frontend/mainframe/ToolbarImages.h"
#include "frontend/mainframe/WindowPlaces.h"
#include "frontend/output/COutputPane.h"
#include "frontend/views/CProfileWnd.h"
#include "debug/CycleProfile.h"
#include "frontend/views/CMemDump.h"
#include "frontend/views/CRegView.h"
#include "frontend/reports/ReportWindows.h"
#include "frontend/settings/FrameSettings.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/watch/CWatchView.h"
#include "project/ProjectLoader.h"
#include "project/VersionInfo.h"
#include "host/PluginBinding.h"
#include "platform/RegistryBatch.h"

namespace {

// The commands whose items carry a check mark.
bool IsCheckCommand(int a_nCommand)
{
    switch (a_nCommand) {
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
    case ID_VIEW_REGISTER:
    case ID_VIEW_WATCH:
    case ID_VIEW_QV5820:
    case ID_VIEW_STACKCHECK:
    case ID_VIEW_LIVE_UPDATE:
    case ID_VIEW_OUTPUT:
    case ID_VIEW_CYCLE_COLUMN:
    case ID_LCD_VIEW:
        return true;
    default:
        return false;
    }
}

bool IsViewVisible(ISimIOView* a_pView)
{
    return a_pView != nullptr && SIMIO_TRUE(SIMIO_CALL(a_pView, IsVisible));
}

// The recent list: in "&File" (menu 0), before "E&xit", at most 4 entries, no pop-up.
constexpr int32_t RECENT_SUB_MENU = 0;
constexpr int32_t RECENT_CAPACITY = 4;
constexpr char RECENT_POPUP_TITLE[] = "Recent Projects";

// A stored rectangle is used only when it has an area: a damaged store must not leave a
// window without one.
bool HasArea(const std::optional<SettingsRect>& a_rect)
{
    return a_rect && a_rect->Width() > 0 && a_rect->Height() > 0;
}

// A stored rectangle, brought back onto a screen that exists now.
QRect ToQRect(const SettingsRect& a_rect)
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    return KeepOnScreen(QRect(a_rect.left, a_rect.top, a_rect.Width(), a_rect.Height()), areas);
}

SettingsRect ToSettingsRect(const QRect& a_rect)
{
    return SettingsRect{a_rect.x(), a_rect.y(), a_rect.x() + a_rect.width(), a_rect.y() + a_rect.height()};
}

// A tool window that was never placed has no place of its own yet: it first appears centred
// over its owner, so that is where it is remembered, not at the screen's corner. One that
// has been on the screen is where the window manager and the user left it.
QRect ToolWindowRect(const QWidget* a_pWindow, const QRect& a_owner)
{
    if (a_pWindow->testAttribute(Qt::WA_Moved) || a_pWindow->windowHandle() != nullptr) return a_pWindow->geometry();
    QRect rect(QPoint(), a_pWindow->size());
    rect.moveCenter(a_owner.center());
    return rect;
}

} // namespace

CMainFrame::CMainFrame(Machine& a_machine, const PluginBinding& a_plugins, INotifier& a_notifier,
                       MessageList& a_messages, const FixedFont& a_font, const VersionInfo& a_version,
                       const std::string& a_strReportTemplate, const std::string& a_strReportPath,
                       QWidget* a_parent)
    : QMainWindow(a_parent),
      m_machine(a_machine),
      m_plugins(a_plugins),
      m_notifier(a_notifier),
      m_messages(a_messages),
      m_font(a_font),
      m_version(a_version)
{
    setObjectName(QStringLiteral("MainFrame"));
    // 1. panes and tool windows, 2. toolbar and status bar, 3.-4. menus with the
    // toolbar's images and the docking.
    CreatePanes();
    const LReportFile report(m_machine.GetChip(), m_version, a_strReportTemplate, a_strReportPath);
    m_pwndIOReg = new CHtmlIORegWnd(report, this);
    m_pPlacer = new CDeviceWindowPlacer(*this, m_plugins);
    CreateLiveUpdate();
    CreateProfile();
    CreateHistory();
    connect(m_pwndIOReg, &CHtmlIORegWnd::ShownChanged, this, &CMainFrame::UpdateCommandUI);
    CreateActions();
    CreateMenus();
    m_pRecentMenu = std::make_unique<QtRecentFileMenu>(
        menuBar(), [this](uint32_t a_nCommand) { OnCommand(static_cast<int>(a_nCommand)); });
    m_recent.Attach(m_pRecentMenu.get(), RECENT_SUB_MENU, ID_APP_EXIT, RECENT_CAPACITY, false, RECENT_POPUP_TITLE);
    CreateToolBar();
    CreateStatusBar();

    // A first start's size, within the screen.
    QSize size(1100, 860);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    resize(size);

    // 5. settings, then the title.
    LoadSettings();
    setWindowTitle(QString::fromStdString(VersionTitle(m_version, g_strBodyName)));

    // 6. the file watch (once there is a project loader), 7. the clock status callback.
    m_pFileWatch = new QTimer(this);
    m_pFileWatch->setInterval(FILE_WATCH_PERIOD_MS);
    connect(m_pFileWatch, &QTimer::timeout, this, &CMainFrame::OnFileWatchTimer);
    m_bApplicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &CMainFrame::OnApplicationStateChanged);

    Chip& chip = m_machine.GetChip();
    m_nClockStatus.store(chip.Per.ClockStatus);
    PaintClockStatus(chip.Per.ClockStatus);
    m_machine.GetRunControl().SetClockStatusCallback(&CMainFrame::OnClockStatus, this);
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    // The chip may be gone already: nothing that asks it may run while the children go.
    m_pwndToolBar->disconnect(this);
    m_pwndOutput->disconnect(this);
    m_pwndIOReg->disconnect(this);
    if (m_pwndWatch != nullptr) m_pwndWatch->disconnect(this);
    qApp->disconnect(this);
}

void CMainFrame::SetProjectLoader(ProjectLoader* a_pLoader)
{
    m_pLoader = a_pLoader;
    if (m_pLoader != nullptr) CreateWatchWindow();
    // Without a loader the watch window's symbol table may be gone: it must not show.
    else if (m_pwndWatch != nullptr) m_pwndWatch->hide();
    UpdateFileWatch();
    UpdateCommandUI();
}

// ---- creation ---------------------------------------------------------------------------

void CMainFrame::CreatePanes()
{
    Chip& chip = m_machine.GetChip();
    m_pwndRows = new QSplitter(Qt::Vertical, this);
    m_pwndRows->setObjectName(QStringLiteral("Rows"));
    m_pwndTopRow = new QSplitter(Qt::Horizontal, m_pwndRows);
    m_pwndTopRow->setObjectName(QStringLiteral("TopRow"));
    m_pwndLisView = new CTLisView(m_machine, m_font, m_pwndTopRow);
    m_pwndRegView = new CRegView(chip, m_font, m_pwndTopRow);
    m_pwndDump0 = new CMemDump(chip, m_font, m_notifier, m_pwndRows);
    m_pwndDump1 = new CMemDump(chip, m_font, m_notifier, m_pwndRows);
    // While a run thread owns the chip, the views' edits would race it: they wait for a stop.
    // The history hears of an edit before it is made.
    const EditGate stopped = [this] {
        if (IsRunning()) return false;
        m_pHistory->NoteEdit();
        return true;
    };
    m_pwndRegView->SetEditGate(stopped);
    m_pwndDump0->SetEditGate(stopped);
    m_pwndDump1->SetEditGate(stopped);
    m_pwndRows->addWidget(m_pwndTopRow);
    m_pwndRows->addWidget(m_pwndDump0);
    m_pwndRows->addWidget(m_pwndDump1);
    m_pwndTopRow->addWidget(m_pwndLisView);
    m_pwndTopRow->addWidget(m_pwndRegView);

    // Growing and shrinking the window changes the register view's width and the first
    // memory dump's height; the listing keeps its width and row, the second dump its
    // height.
    m_pwndTopRow->setStretchFactor(0, 0);
    m_pwndTopRow->setStretchFactor(1, 1);
    m_pwndRows->setStretchFactor(0, 0);
    m_pwndRows->setStretchFactor(1, 1);
    m_pwndRows->setStretchFactor(2, 0);
    setCentralWidget(m_pwndRows);

    m_pwndStackCheck = new CStackCheckWnd(chip, m_font, this);
    connect(m_pwndLisView->ListView(), &CListFileView::runToRequested, this, &CMainFrame::OnRunToAddress);
    connect(m_pwndLisView->ListView(), &CListFileView::editConditionRequested, this,
            &CMainFrame::OnEditBreakCondition);
    m_pwndStackCheck->hide();

    // Log points write here from the run thread, through the pane's queue.
    m_pwndOutput = new COutputPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pwndOutput);
    m_pwndOutput->hide();
    m_machine.GetBreakPoints().SetLogSink(&LogQueue::Sink, &m_pwndOutput->Queue());
    connect(m_pwndOutput, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
}

QAction* CMainFrame::MakeAction(int a_nCommand, const char* a_zText)
{
    if (QAction* existing = Action(a_nCommand)) return existing;
    auto* action = new QAction(MenuItemText(a_zText), this);
    action->setData(a_nCommand);
    const QKeySequence key = MenuItemKey(a_zText);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    const QString prompt = CommandPrompt(a_nCommand);
    if (!prompt.isEmpty()) action->setStatusTip(prompt);
    const QPixmap image = ToolbarImage(a_nCommand);
    if (!image.isNull()) action->setIcon(IsCheckCommand(a_nCommand) ? CheckableIcon(image) : QIcon(image));
    action->setCheckable(IsCheckCommand(a_nCommand));
    connect(action, &QAction::triggered, this, [this, a_nCommand]() { OnCommand(a_nCommand); });
    // On the window itself too, so that the keys work whether the bars are shown or not.
    addAction(action);
    m_actions[a_nCommand] = action;
    return action;
}

void CMainFrame::CreateActions()
{
    for (const MenuEntry& entry : MainMenuTable()) {
        if (entry.kind == MenuKind::Item) MakeAction(entry.command, entry.text);
    }
    MakeAction(ID_APP_TIME, TIME_ITEM_TEXT);
    MakeAction(ID_VIEW_LIVE_UPDATE, LIVE_UPDATE_ITEM_TEXT);
    MakeAction(ID_VIEW_OUTPUT, OUTPUT_ITEM_TEXT);
    MakeAction(ID_VIEW_CYCLE_COLUMN, CYCLE_COLUMN_ITEM_TEXT);
    MakeAction(ID_APP_LAUNCHFERNLOW, TAPE_OUT_ITEM_TEXT);
}

void CMainFrame::WatchMenu(QMenu* a_pMenu)
{
    // The enabled and checked states are brought up to date whenever a menu opens.
    connect(a_pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateMenus()
{
    std::vector<QMenu*> open;
    for (const MenuEntry& entry : MainMenuTable()) {
        switch (entry.kind) {
        case MenuKind::Popup: {
            const QString title = QString::fromUtf8(entry.text);
            QMenu* menu = open.empty() ? menuBar()->addMenu(title) : open.back()->addMenu(title);
            if (entry.grayed) menu->menuAction()->setEnabled(false);
            WatchMenu(menu);
            if (open.empty() && title == QStringLiteral("&File")) m_pFileMenu = menu;
            if (open.empty() && title == QStringLiteral("&TOOL")) m_pToolMenu = menu;
            if (open.empty() && title == QStringLiteral("&View")) m_pViewMenu = menu;
            open.push_back(menu);
            break;
        }
        case MenuKind::EndPopup: open.pop_back(); break;
        case MenuKind::Separator: open.back()->addSeparator(); break;
        case MenuKind::Item: open.back()->addAction(Action(entry.command)); break;
        }
    }
    // The views' refresh while running, at the end of "&View".
    if (m_pViewMenu != nullptr) {
        m_pViewMenu->addSeparator();
        m_pViewMenu->addAction(Action(ID_VIEW_LIVE_UPDATE));
        m_pViewMenu->addAction(Action(ID_VIEW_OUTPUT));
        m_pViewMenu->addAction(Action(ID_VIEW_CYCLE_COLUMN));
    }
    // The application's own commands, offered at the end of "&TOOL".
    if (m_pToolMenu != nullptr) {
        m_pToolMenu->addAction(Action(ID_APP_TIME));
        m_pToolMenu->addAction(Action(ID_APP_LAUNCHFERNLOW));
    }
}

void CMainFrame::AddHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QString::fromUtf8(HELP_POPUP_TEXT));
    const std::string item = QString::asprintf(ABOUT_ITEM_FORMAT, std::string(g_strBodyName).c_str()).toStdString();
    help->addAction(MakeAction(ID_APP_ABOUT, item.c_str()));
    WatchMenu(help);
}

void CMainFrame::CreateToolBar()
{
    m_pwndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pwndToolBar->setObjectName(QStringLiteral("ToolBar131"));
    m_pwndToolBar->setIconSize(QSize(TOOLBAR_IMAGE_WIDTH, TOOLBAR_IMAGE_HEIGHT));
    m_pwndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pwndToolBar->setMovable(true);
    m_pwndToolBar->setFloatable(true);
    m_pwndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int command : ToolbarTable()) {
        if (command == 0) m_pwndToolBar->addSeparator();
        else m_pwndToolBar->addAction(Action(command));
    }
    addToolBar(Qt::TopToolBarArea, m_pwndToolBar);
    connect(m_pwndToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    auto pane = [bar](const QString& a_strText) {
        auto* label = new QLabel(a_strText, bar);
        label->setFixedWidth(STATUS_PANE_WIDTH);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        bar->addPermanentWidget(label);
        return label;
    };
    m_pwndRunState = pane(QStringLiteral("Stop"));
    m_pwndCycles = pane(QStringLiteral("0"));
    m_pwndHistory = pane(QString());
    m_pwndHistory->setFixedWidth(HISTORY_PANE_WIDTH);
    const char letters[] = {'H', 'M', 'S'};
    for (int i = 0; i < 3; ++i) {
        m_pwndLetters[i] = new CStatusLetterPane(QLatin1Char(letters[i]), bar);
        bar->addPermanentWidget(m_pwndLetters[i]);
    }
}

void CMainFrame::CreateWatchWindow()
{
    if (m_pwndWatch != nullptr) return;
    m_pwndWatch = new CWatchView(m_machine.GetChip(), m_pLoader->Symbols(), this);
    m_pwndWatch->hide();
    m_pwndWatch->SetBreakPoints(&m_machine.GetBreakPoints());
    if (m_watchRect) m_pwndWatch->setGeometry(*m_watchRect);
    connect(m_pwndWatch, &CWatchView::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
}

// ---- settings ----------------------------------------------------------------------------

void CMainFrame::LoadSettings()
{
    // What a fault left unread keeps its default; a broken store never stops the window.
    FrameSettings settings;
    LoadFrameSettings(settings, m_recent);

    if (HasArea(settings.mainWindow)) setGeometry(ToQRect(*settings.mainWindow));
    m_nTopRowHeight = settings.topRowHeight;
    m_nDumpRowHeight = settings.secondRowHeight;
    m_nListingWidth = settings.listingWidth;
    m_pwndRegView->SetMode(settings.viewMode);
    if (HasArea(settings.registerReport)) m_pwndIOReg->setGeometry(ToQRect(*settings.registerReport));
    if (HasArea(settings.watch)) {
        m_watchRect = ToQRect(*settings.watch);
        if (m_pwndWatch != nullptr) m_pwndWatch->setGeometry(*m_watchRect);
    }
    if (HasArea(settings.stackCheck)) m_pwndStackCheck->setGeometry(ToQRect(*settings.stackCheck));
    StackColorTable colors = DefaultStackColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        if (const auto& stored = settings.stackColors[i]) colors[i] = StackColor{stored->background, stored->text};
    }
    m_pwndStackCheck->SetColors(colors);
    m_strLastFolder = settings.lastPath;
    // Once shown the panes take the sizes at once; before that the first show does it.
    if (m_bPanesSized) ApplyPaneSizes();
}

void CMainFrame::SaveSettings()
{
    FrameSettings settings;
    settings.lastPath = m_strLastFolder;
    // The normal rectangle, also while maximised or minimised.
    settings.mainWindow = ToSettingsRect(normalGeometry());
    if (m_bPanesSized) {
        const QList<int> rows = m_pwndRows->sizes();
        const QList<int> columns = m_pwndTopRow->sizes();
        settings.topRowHeight = rows.value(0);
        settings.secondRowHeight = rows.value(1);
        settings.listingWidth = columns.value(0);
    } else {
        settings.topRowHeight = m_nTopRowHeight;
        settings.secondRowHeight = m_nDumpRowHeight;
        settings.listingWidth = m_nListingWidth;
    }
    settings.viewMode = m_pwndRegView->Mode();
    const QRect owner = normalGeometry();
    settings.registerReport = ToSettingsRect(ToolWindowRect(m_pwndIOReg, owner));
    settings.watch = ToSettingsRect(m_pwndWatch != nullptr ? ToolWindowRect(m_pwndWatch, owner)
                                                           : m_watchRect.value_or(QRect()));
    settings.stackCheck = ToSettingsRect(ToolWindowRect(m_pwndStackCheck, owner));
    const StackColorTable& colors = m_pwndStackCheck->Colors();
    for (size_t i = 0; i < colors.size(); ++i) {
        settings.stackColors[i] = StackColorSetting{colors[i].text, colors[i].background};
    }
    SaveFrameSettings(settings, m_recent);
}

void CMainFrame::CommitQuitSettings()
{
    if (m_pQuitSettings != nullptr) m_pQuitSettings->Commit();
    m_pQuitSettings.reset();
}

void CMainFrame::AddRecentProject(const std::string& a_strFullPath)
{
    m_recent.AddRecentFile(a_strFullPath.c_str());
    UpdateRecentItems(!IsRunning());
}

void CMainFrame::OnRecentProject(int a_nCommand)
{
    std::string path;
    if (m_recent.GetRecentFile(static_cast<uint32_t>(a_nCommand), path)) LoadProject(path);
}

void CMainFrame::UpdateRecentItems(bool a_bEnabled)
{
    if (m_pFileMenu == nullptr) return;
    for (QAction* action : m_pFileMenu->actions()) {
        bool isNumber = false;
        const int command = action->data().toInt(&isNumber);
        if (isNumber && command >= ID_FILE_MRU_FIRST && command <= ID_FILE_MRU_LAST) action->setEnabled(a_bEnabled);
    }
}

// ---- commands ----------------------------------------------------------------------------

QAction* CMainFrame::Action(int a_nCommand) const
{
    const auto it = m_actions.find(a_nCommand);
    return it == m_actions.end() ? nullptr : it->second;
}

bool CMainFrame::IsRunning() const
{
    return m_machine.GetRunControl().IsRunThreadPresent();
}

CommandState CMainFrame::CurrentCommandState() const
{
    CommandState state;
    state.running = IsRunning();
    state.imagesLoaded = m_pLoader != nullptr && !m_pLoader->Images().empty();
    state.stateLoaded = !m_strLastState.empty();
    state.canGoBack = m_pHistory != nullptr && m_pHistory->CanStepBack();
    return state;
}

void CMainFrame::OnCommand(int a_nCommand)
{
    // The posted commands come from the run control, not from the user.
    if (a_nCommand == ID_RUN_STOPPED) return OnRunStopped();
    if (a_nCommand == ID_CLOCK_STATUS_CHANGED) return OnClockStatusChanged();
    if (!IsCommandEnabled(a_nCommand, CurrentCommandState())) return;

    switch (a_nCommand) {
    case ID_FILE_LOADPROJECTFILE: OnLoadProjectFile(); break;
    case ID_FILE_RELOADBINFILE: OnReLoadBinFile(); break;
    case ID_FILE_POWERONRESET: OnPowerOnReset(); break;
    case ID_FILE_RESET: OnReset(); break;
    case ID_FILE_SAVEIMAGE: OnSaveImage(); break;
    case ID_FILE_SAVESTATE: OnSaveState(); break;
    case ID_FILE_LOADSTATE: OnLoadState(); break;
    case ID_FILE_RESTARTFROMSTATE: OnRestartFromState(); break;
    case ID_APP_EXIT: close(); break;
    case ID_SEARCH_FIND: OnFind(); break;
    case ID_SEARCH_FINDNEXT: OnFindNext(); break;
    case ID_SIM_SINGLESTEP: OnSingleStep(); break;
    case ID_SIM_STEPOVER: OnStepOver(); break;
    case ID_SIM_STEPBACK: OnStepBack(); break;
    case ID_SIM_REVERSERUN: OnReverseRun(); break;
    case ID_SIM_STEPOUT: OnStepOut(); break;
    case ID_SIM_RUN: RunStart(RunKind::Debug, -1); break;
    case ID_SIM_FREERUN: RunStart(RunKind::Free, 0); break;
    case ID_SIM_SETPC: OnSetPc(); break;
    case ID_SIM_BREAK: OnBreak(); break;
    case ID_SIM_BREAKPOINT: OnBreakPoint(); break;
    case ID_SIM_RESETCYCLECOUNT: OnResetCycleCount(); break;
    case ID_LCD_VIEW: OnViewLcd(); break;
    case ID_LCD_CONFIG: OnLcdConfig(); break;
    case ID_VIEW_TOOLBAR: m_pwndToolBar->setVisible(!m_pwndToolBar->isVisible()); break;
    case ID_VIEW_STATUS_BAR: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case ID_VIEW_REGISTER: OnViewRegister(); break;
    case ID_VIEW_WATCH: OnViewWatch(); break;
    case ID_VIEW_QV5820: OnViewQv5820(); break;
    case ID_VIEW_STACKCHECK: OnViewStackCheck(); break;
    case ID_VIEW_CALLSTACK: OnViewCallStack(); break;
    case ID_VIEW_LIVE_UPDATE: OnViewLiveUpdate(); break;
    case ID_VIEW_OUTPUT: OnViewOutput(); break;
    case ID_VIEW_PROFILE: OnViewProfile(); break;
    case ID_VIEW_CYCLE_COLUMN: OnViewCycleColumn(); break;
    case ID_REGISTERS_PRINT: OnRegistersPrint(); break;
    case ID_REGISTERS_SAVE: OnRegistersSave(); break;
    case ID_REGISTERS_CHECK: OnRegisterCheck(); break;
    case ID_REGISTERS_WRITECOUNT: OnWriteCount(); break;
    case ID_REGISTERS_RESETWRITECOUNT: OnResetWriteCount(); break;
    case ID_TOOL_PROJLOADREPORT: OnProjLoadReport(); break;
    case ID_APP_TIME: OnTime(); break;
    case ID_APP_LAUNCHFERNLOW: OnLaunchFernlow(); break;
    case ID_APP_ABOUT: OnAbout(); break;
    default:
        if (a_nCommand >= ID_FILE_MRU_FIRST && a_nCommand <= ID_FILE_MRU_LAST) OnRecentProject(a_nCommand);
        break; // the profile items have no function
    }
    UpdateCommandUI();
}

void CMainFrame::UpdateCommandUI()
{
    const CommandState state = CurrentCommandState();
    for (const auto& [command, action] : m_actions) action->setEnabled(IsCommandEnabled(command, state));
    // While the firmware runs the keys are the firmware's, not the listing's.
    m_pwndLisView->ListView()->SetKeyNavigation(!state.running);
    ShowHistory();
    UpdateRecentItems(IsCommandEnabled(ID_FILE_MRU_FIRST, state));

    auto check = [this](int a_nCommand, bool a_bChecked) {
        if (QAction* action = Action(a_nCommand)) action->setChecked(a_bChecked);
    };
    check(ID_VIEW_TOOLBAR, m_pwndToolBar->isVisibleTo(this));
    check(ID_VIEW_STATUS_BAR, statusBar()->isVisibleTo(this));
    check(ID_LCD_VIEW, IsViewVisible(m_plugins.View(PluginSlot::Lcd)));
    check(ID_VIEW_QV5820, IsViewVisible(m_plugins.View(PluginSlot::Display)));
    check(ID_VIEW_REGISTER, IsRegisterWindowVisible());
    check(ID_VIEW_WATCH, IsWatchWindowVisible());
    check(ID_VIEW_STACKCHECK, m_pwndStackCheck->isVisible());
    check(ID_VIEW_LIVE_UPDATE, m_bLiveUpdate);
    check(ID_VIEW_OUTPUT, m_pwndOutput->isVisibleTo(this));
    check(ID_VIEW_CYCLE_COLUMN, m_bCycleColumn);
    if (m_pwndProfile != nullptr) m_pwndProfile->SetStopped(!state.running);

    // The letters' idle update. While a run thread exists it alone writes the chip's
    // clock status, so the letters take the copy its callback keeps; when stopped the
    // chip's value is current (a reset changes it without a step) and becomes the copy.
    if (!state.running) m_nClockStatus.store(m_machine.GetChip().Per.ClockStatus, std::memory_order_relaxed);
    PaintClockStatus(m_nClockStatus.load(std::memory_order_relaxed));
}

void CMainFrame::customEvent(QEvent* a_event)
{
    if (a_event->type() == CCommandEvent::EventType()) {
        OnCommand(static_cast<CCommandEvent*>(a_event)->Command());
        return;
    }
    QMainWindow::customEvent(a_event);
}

void CMainFrame::showEvent(QShowEvent* a_event)
{
    QMainWindow::showEvent(a_event);
    if (!m_bPanesSized) {
        m_bPanesSized = true;
        ApplyPaneSizes();
    }
}

void CMainFrame::ApplyPaneSizes()
{
    auto share = [](int a_nTotal, int a_nFirst, int a_nSecond) {
        const int first = std::clamp(a_nFirst, 0, a_nTotal);
        const int second = std::clamp(a_nSecond, 0, a_nTotal - first);
        return QList<int>{first, second, a_nTotal - first - second};
    };
    const int handles = 2 * m_pwndRows->handleWidth();
    m_pwndRows->setSizes(share(std::max(0, m_pwndRows->height() - handles), m_nTopRowHeight, m_nDumpRowHeight));
    const QList<int> columns = share(std::max(0, m_pwndTopRow->width() - m_pwndTopRow->handleWidth()),
                                     m_nListingWidth, INT_MAX);
    m_pwndTopRow->setSizes({columns[0], columns[1]});
}

void CMainFrame::closeEvent(QCloseEvent* a_event)
{
    // The settings first, then the run is stopped; the views are not refreshed any more.
    if (m_bCollectQuitSettings && m_pQuitSettings == nullptr) m_pQuitSettings = std::make_unique<RegistryBatch>();
    SaveSettings();
    m_machine.GetRunControl().StopRun();
    m_pFileWatch->stop();
    a_event->accept();
}

// ---- IProjectViews -----------------------------------------------------------------------

void CMainFrame::ShowTraceView()
{
    // A project (re)load ends the history: the program it ran is gone.
    m_pHistory->Clear();
    m_pwndLisView->ShowTrace();
}

void CMainFrame::ListingLoaded(bool a_bRead)
{
    if (m_pLoader != nullptr) m_pwndLisView->ListingLoaded(m_pLoader->Listing(), a_bRead);
}

void CMainFrame::ShowPcLine()
{
    m_pwndLisView->LocatePc();
}

void CMainFrame::RefreshAll()
{
    RefreshAllViews();
}

void CMainFrame::WatchSymbolsChanged()
{
    if (m_pwndWatch != nullptr) m_pwndWatch->UpdateWatchAddresses();
}

void CMainFrame::ProjectLoaded(const std::string& a_strFullPath, const std::string& a_strFolder)
{
    m_strLastFolder = a_strFolder;
    // The project's name first, so that several debuggers on one desktop tell apart.
    setWindowTitle(QFileInfo(QString::fromStdString(a_strFullPath)).fileName() + QStringLiteral(" - ") +
                   QString::fromStdString(VersionTitle(m_version, g_strBodyName)));
    AddRecentProject(a_strFullPath);
    m_pwndOutput->Clear();
    ResetProfile();
    // A new program starts with nothing "changed": the dumps mark what the next step or run
    // changes, not every byte the load wrote.
    SnapshotDumps();
    m_pwndDump0->RepaintNow();
    m_pwndDump1->RepaintNow();
}
