// CMainFrame: the commands of the menus and the toolbar.
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "cpu/Disassembler.h"
#include "cpu/Machine.h"
#include "history/History.h"
#include "frontend/breakpoints/CDlgBreakPoint.h"
#include "frontend/output/COutputPane.h"
#include "frontend/common/CommandIds.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CDeviceWindowPlacer.h"
#include "frontend/mainframe/CAboutDlg.h"
#include "frontend/mainframe/CFindDlg.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/CSaveImageDlg.h"
#include "frontend/mainframe/FileFilters.h"
#include "frontend/reports/ReportWindows.h"
#include "frontend/views/CMemDump.h"
#include "frontend/views/CRegView.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/views/InputAddressDialog.h"
#include "frontend/views/ValueDialog.h"
#include "frontend/watch/CWatchView.h"
#include "project/Fernlow.h"
#include "project/MessageList.h"
#include "project/ProjectLoader.h"
#include "project/SaveImage.h"
#include "project/TimeText.h"
#include "project/VersionInfo.h"
#include "host/PluginBinding.h"

namespace {

// Shown in the status bar whenever a search in the listing fails.
constexpr const char* NOT_FOUND_TEXT = "Don't Find String";

} // namespace

// ---- "&File" ---------------------------------------------------------------------------

bool CMainFrame::LoadProject(const std::string& a_strPath)
{
    // Returns false without loading anything when there is no loader or a run thread exists.
    if (m_pLoader == nullptr || IsRunning()) return false;
    // The file watch stays stopped during the load and is set up again afterwards for the newly
    // loaded project.
    m_pFileWatch->stop();
    const bool loaded = m_pLoader->LoadProject(a_strPath);
    ShowLoadReportIfNeeded();
    UpdateFileWatch();
    UpdateCommandUI();
    return loaded;
}

void CMainFrame::OnLoadProjectFile()
{
    m_pFileWatch->stop();
    QFileDialog dialog(this, QString(), QFile::decodeName(QByteArray::fromStdString(m_strLastFolder)),
                       QtFileFilter(PROJECT_FILTER));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("prj"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // encodeName gives the local 8-bit file name that the loader takes as a std::string.
        LoadProject(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
    }
    UpdateFileWatch();
}

void CMainFrame::OnReLoadBinFile()
{
    if (m_pLoader == nullptr) return;
    m_pLoader->ReloadAndReset();
    // The history is cleared so that stepping back cannot return to positions recorded before the
    // reload.
    m_pHistory->Clear();
    UpdateCommandUI();
}

void CMainFrame::OnPowerOnReset()
{
    RunControl& run = m_machine.GetRunControl();
    // Unlike OnReset, a power-on reset first ends any run and then requests the reset.
    run.StopRun();
    run.RequestPowerOnReset();
    m_pwndLisView->SetTracePc();
    RefreshAllViews();
    SnapshotDumps();
}

void CMainFrame::OnReset()
{
    // During a run the run thread resets between two steps and goes on from there.
    m_machine.GetRunControl().RequestReset();
    m_pwndLisView->SetTracePc();
    RefreshAllViews();
    SnapshotDumps();
}

void CMainFrame::OnSaveImage()
{
    CSaveImageDlg dialog(QFile::decodeName(QByteArray::fromStdString(m_strLastFolder)), this);
    // Cancel, or no file chosen, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.Path().isEmpty()) return;
    uint32_t offset = 0;
    // If the offset text is not accepted, no file is written.
    if (!ImageOffsetFromText(dialog.OffsetText().toStdString(), offset, m_notifier)) return;
    SaveImage(m_machine.GetChip(), QFile::encodeName(dialog.Path()).toStdString(), offset, m_notifier);
}

// ---- "S&earch" ---------------------------------------------------------------------------

void CMainFrame::NotFound()
{
    statusBar()->showMessage(QString::fromUtf8(NOT_FOUND_TEXT));
}

void CMainFrame::OnFind()
{
    const std::optional<QString> text = AskFindText(this);
    // No search happens when AskFindText returns no text.
    if (text && !m_pwndLisView->FindText(*text)) NotFound();
}

void CMainFrame::OnFindNext()
{
    if (!m_pwndLisView->FindNextText()) NotFound();
}

// ---- "&Sim" ------------------------------------------------------------------------------

void CMainFrame::OnSingleStep()
{
    // The order matters: dumps are snapshotted and the history is told before the step. The
    // profile is installed only around the step itself, and the history is completed before the
    // views are refreshed.
    SnapshotDumps();
    m_pHistory->BeforeStep();
    InstallProfile();
    m_machine.GetRunControl().SingleStep();
    UninstallProfile();
    m_pHistory->AfterStep();
    RefreshAllViews();
    // A non-empty WatchStop means a watch rule stopped the step; it is shown after the views are
    // refreshed.
    if (!m_machine.GetRunControl().WatchStop().empty()) ShowWatchStop(m_machine.GetRunControl().WatchStop());
    UpdateCommandUI();
}

void CMainFrame::OnStepOver()
{
    SnapshotDumps();
    const Chip& chip = m_machine.GetChip();
    const uint16_t pc = chip.Cpu.PC;
    // Only a JSR at PC is stepped over; any other opcode becomes a plain single step.
    if (chip.ChipMemory[pc] != RunControl::JSR_OPCODE) {
        OnSingleStep();
        return;
    }
    char line[DISASSEMBLY_LINE_SIZE];
    const uint32_t length = DisassembleLine(chip.ChipMemory, pc, line);
    // The address after the JSR wraps at 16 bits: a 3-byte JSR at 0xFFFE gives 0x10001 & 0xFFFF =
    // 0x0001.
    RunStart(RunKind::StepOver, int32_t((pc + length) & 0xFFFF));
}

void CMainFrame::OnSetPc()
{
    Chip& chip = m_machine.GetChip();
    const std::optional<uint32_t> value = AskAddress(this, chip.Cpu.PC, m_notifier);
    if (!value) return;
    // Only the low 16 bits are kept: 0x12345 becomes 0x2345.
    chip.Cpu.PC = uint16_t(*value & 0xFFFF);
    // Each direct edit of chip state is reported to the history with AfterEdit, as with the cycle
    // count below.
    m_pHistory->AfterEdit();
    m_pwndLisView->LocatePc();
    m_pwndLisView->SetTracePc();
    RefreshAllViews();
}

void CMainFrame::OnBreak()
{
    // Waits until the run thread has ended; its stop command then refreshes the views.
    m_machine.GetRunControl().StopRun();
}

void CMainFrame::OnResetCycleCount()
{
    m_machine.GetChip().Per.TotalCycles = 0;
    m_pHistory->AfterEdit();
    ShowCycles();
}

// ---- "&LCD" and "&View" ------------------------------------------------------------------

void CMainFrame::OnViewLcd()
{
    ISimIOView* lcd = m_plugins.View(PluginSlot::Lcd);
    ISimIOView* keyboard = m_plugins.View(PluginSlot::Keyboard);
    // Acts as a toggle: a visible LCD is hidden together with the keyboard.
    if (SIMIO_TRUE(SIMIO_CALL(lcd, IsVisible))) {
        SIMIO_CALL(lcd, Show, 0);
        SIMIO_CALL(keyboard, Show, 0);
        return;
    }
    SIMIO_CALL(lcd, Show, 1);
    SimIORect rect{};
    // The LCD's rectangle is read after it is shown, and its width becomes the keyboard's width.
    SIMIO_CALL(lcd, GetWindowRect, &rect);
    // The keyboard's window hangs below the LCD's, as wide as it (beside it where the
    // screen has no room below).
    SIMIO_CALL(keyboard, Resize, rect.right - rect.left, KEYBOARD_HEIGHT);
    m_pPlacer->PlaceKeysUnderLcd();
    SIMIO_CALL(keyboard, Show, 1);
}

void CMainFrame::ShowDeviceWindowsAtStart(std::function<void()> a_done)
{
    m_pPlacer->ShowAtStart(
        [this]() {
            UpdateCommandUI();
            OnCommand(ID_LCD_VIEW);
        },
        std::move(a_done));
}

void CMainFrame::OnLcdConfig()
{
    SIMIO_CALL(m_plugins.View(PluginSlot::Lcd), Configure);
}

void CMainFrame::OnViewQv5820()
{
    ISimIOView* display = m_plugins.View(PluginSlot::Display);
    const bool visible = SIMIO_TRUE(SIMIO_CALL(display, IsVisible));
    // BeforeDisplayShown is called only when the display is about to be shown, not when it is
    // hidden.
    if (!visible) m_pPlacer->BeforeDisplayShown();
    SIMIO_CALL(display, Show, visible ? 0 : 1);
}

void CMainFrame::OnViewStackCheck()
{
    if (m_pwndStackCheck->isVisible()) {
        m_pwndStackCheck->hide();
        return;
    }
    // Redrawn before it is shown, so it opens with current contents.
    m_pwndStackCheck->Redraw();
    m_pwndStackCheck->show();
    m_pwndStackCheck->raise();
}

// ---- "&Registers" ------------------------------------------------------------------------

void CMainFrame::OnResetWriteCount()
{
    m_machine.GetChip().Stats.ResetWriteCounts();
}

// ---- the watch, the break points, the register reports and the load report ---------------

void CMainFrame::OnViewWatch()
{
    // The watch window may not exist; then the command does nothing.
    if (m_pwndWatch == nullptr) return;
    if (m_pwndWatch->isVisible()) {
        m_pwndWatch->hide();
        return;
    }
    m_pwndWatch->RedrawList();
    m_pwndWatch->show();
    m_pwndWatch->raise();
}

void CMainFrame::OnViewOutput()
{
    m_pwndOutput->setVisible(!m_pwndOutput->isVisible());
    if (m_pwndOutput->isVisible()) m_pwndOutput->raise();
}

void CMainFrame::OnBreakPoint()
{
    CDlgBreakPoint dialog(m_machine.GetBreakPoints().Interface(), m_notifier, this);
    // The symbol lookup from SymbolLookup() lets the dialog resolve names from the loaded project.
    dialog.SetRules(&m_machine.GetBreakPoints(), SymbolLookup());
    dialog.exec();
    // The dialog may have added or removed break points: the listing shows their marks.
    m_pwndLisView->Redraw();
}

ExprSymbolLookup CMainFrame::SymbolLookup() const
{
    return [this](const std::string& a_name, int32_t& a_value) {
        // Every name fails to resolve while no loader exists.
        return m_pLoader != nullptr && m_pLoader->Symbols().Lookup(a_name, a_value);
    };
}

void CMainFrame::OnViewRegister()
{
    m_pwndIOReg->ToggleShown();
}

void CMainFrame::OnRegistersPrint()
{
    PrintReport(this, m_pwndIOReg->Report());
}

void CMainFrame::OnRegistersSave()
{
    SaveReportAs(this, m_pwndIOReg->Report(), m_notifier);
}

void CMainFrame::OnRegisterCheck()
{
    ShowRegisterCheckReport(this, m_machine.GetChip().Stats);
}

void CMainFrame::OnWriteCount()
{
    ShowWriteCountReport(this, m_machine.GetChip().Stats);
}

void CMainFrame::OnProjLoadReport()
{
    ShowProjectLoadReport(this, m_messages, MSG_FILTER_ALL);
}

void CMainFrame::ShowLoadReportIfNeeded()
{
    if (LoadReportWanted(m_messages)) ShowProjectLoadReport(this, m_messages, MSG_FILTER_ERROR);
}

bool CMainFrame::IsWatchWindowVisible() const
{
    return m_pwndWatch != nullptr && m_pwndWatch->isVisible();
}

bool CMainFrame::IsRegisterWindowVisible() const
{
    return m_pwndIOReg->isVisible();
}

// ---- the application's own commands --------------------------------------------------------

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(QString::fromStdString(AboutText(m_version, g_strBodyName)), this);
    dialog.exec();
}

void CMainFrame::OnTime()
{
    const Chip& chip = m_machine.GetChip();
    // The text is built from the total cycle count and the duration of the last run in
    // milliseconds.
    const std::string text = TimeText(chip.Per.TotalCycles, m_machine.GetRunControl().LastRunMilliseconds());
    AskValue(this, QStringLiteral("Time"), QString::fromStdString(text));
}

void CMainFrame::OnLaunchFernlow()
{
    // With no loader, an empty list set is passed. Being static, it outlives the call.
    static const ProjectFileLists NO_PROJECT;
    LaunchFernlow(m_version, m_pLoader != nullptr ? m_pLoader->Lists() : NO_PROJECT, m_notifier);
}
