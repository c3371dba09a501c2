// The I/O register report window: where the report file goes, the window's frame, and the
// page rewritten and reloaded from disk while the window is visible.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/reports/HtmlIORegWnd.h"
#include "frontend/reports/tests/ReportTestSupport.h"
#include "project/VersionInfo.h"

namespace {

// Checks the plain path rule first, and then the fallback to the cache for a folder the program
// cannot use.
TEST(ReportFilePath, IsTheBodyNameInTheProgramsFolderOrTheCache)
{
    TempFolder program;
    TempFolder cache;
    EXPECT_EQ(ReportFilePath(program.Path()), program.Path() + "5120.htm");
    EXPECT_EQ(ReportFilePath("/opt/tevrin"), "/opt/tevrin/5120.htm");
    // An empty folder gives an empty path rather than the current folder.
    EXPECT_EQ(ReportFilePath(""), "");
    EXPECT_EQ(ReportFilePathFor(program.Path()), program.Path() + "5120.htm");

    // A folder the program cannot write in (here: one that does not exist) sends the file
    // to the cache folder.
    const char* old = std::getenv("XDG_CACHE_HOME");
    // The old value is copied because setenv may overwrite the string getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    // "gone/" does not exist, so the file goes under the cache folder's "tevrin/" subfolder.
    EXPECT_EQ(ReportFilePathFor(program.At("gone/")), cache.Path() + "tevrin/5120.htm");
    if (old != nullptr) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

// Members are built in declaration order, so folder, chip and version already exist when report is
// built from them. Each test starts with a fresh temporary folder and a freshly powered-on
// machine.
class HtmlIORegWndTest : public WidgetTest {
protected:
    TempFolder folder;
    std::unique_ptr<Machine> machine = PoweredOnMachine();
    Chip& chip = machine->GetChip();
    VersionInfo version = MakeVersionInfo();
    LReportFile report{chip, version, folder.Write("HTMtemplate", SMALL_TEMPLATE), ReportFilePath(folder.Path())};
    // A parent for the window under test; the tests check that the window stays a separate
    // top-level window.
    QWidget mainWindow;

    QString Shown(const CHtmlIORegWnd& a_wnd) const { return a_wnd.Browser()->toPlainText(); }
};

TEST_F(HtmlIORegWndTest, StartsHiddenShowingTheWindowModeReport)
{
    // The register is set before the window is built, to show that the constructor itself writes
    // and loads the report.
    chip.ChipMemory[REG_BANK] = 0x01;
    CHtmlIORegWnd wnd(report, &mainWindow);
    EXPECT_FALSE(wnd.isVisible());
    EXPECT_EQ(wnd.windowTitle(), "IORegister Report");
    EXPECT_EQ(wnd.pos(), QPoint(100, 100));
    EXPECT_EQ(wnd.size(), QSize(CHtmlIORegWnd::FIRST_WIDTH, CHtmlIORegWnd::FIRST_HEIGHT));
    EXPECT_TRUE(wnd.isWindow());
    EXPECT_EQ(wnd.parentWidget(), &mainWindow);
    // The window has no close button of its own; it is shown and hidden through ToggleShown.
    EXPECT_FALSE(wnd.windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(wnd.Browser()->source(), QUrl::fromLocalFile(QString::fromStdString(folder.At("5120.htm"))));
    const std::string file = ReadBytes(folder.At("5120.htm"));
    EXPECT_NE(file.find("<title>RK5120</title>"), std::string::npos);
    // The absence of "Report</p>" marks window mode; print mode would add the header lines.
    EXPECT_EQ(file.find("Report</p>"), std::string::npos); // no header lines in window mode
    EXPECT_TRUE(Shown(wnd).contains("Bank=01H"));
}

TEST_F(HtmlIORegWndTest, ShowingWritesAgainAndEveryRefreshWhileVisibleReloads)
{
    CHtmlIORegWnd wnd(report, &mainWindow);
    QSignalSpy shown(&wnd, &CHtmlIORegWnd::ShownChanged);

    chip.ChipMemory[REG_BANK] = 0x02;
    // While the window is hidden, refreshing must not rewrite the file, so the old value stays on
    // disk.
    wnd.RefreshIfVisible(); // hidden: nothing is written
    EXPECT_EQ(ReadBytes(folder.At("5120.htm")).find("Bank=02H"), std::string::npos);

    wnd.ToggleShown();
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_TRUE(Shown(wnd).contains("Bank=02H"));
    wnd.resize(320, 240);
    // The browser must track the window's rectangle after a resize.
    EXPECT_EQ(wnd.Browser()->geometry(), wnd.rect()); // the viewer fills the window

    chip.ChipMemory[REG_BANK] = 0x03;
    wnd.RefreshIfVisible();
    EXPECT_TRUE(Shown(wnd).contains("Bank=03H"));
    // Reloading the same file must not pile up entries in the browser's history.
    EXPECT_LE(wnd.Browser()->backwardHistoryCount(), 0);

    wnd.ToggleShown();
    EXPECT_FALSE(wnd.isVisible());
    wnd.ToggleShown();
    // A close from the window system must also report the window as hidden.
    wnd.close(); // through the window system
    EXPECT_FALSE(wnd.isVisible());
    QList<bool> states;
    for (const QList<QVariant>& signal : shown) states << signal[0].toBool();
    // Two shows and two hides, each emitted once and in order.
    EXPECT_EQ(states, QList<bool>({true, false, true, false}));
}

// After a step the window shows the registers of that moment.
TEST_F(HtmlIORegWndTest, FollowsTheProgramStepByStep)
{
    const uint8_t program[] = {0xA9, 0x02, 0x85, 0x23, 0xE6, 0x23}; // LDA #02H; STA 23H; INC 23H
    for (size_t i = 0; i < sizeof program; ++i) chip.ChipMemory[0x8000 + i] = program[i];
    chip.Cpu.PC = 0x8000;
    CHtmlIORegWnd wnd(report, &mainWindow);
    wnd.ToggleShown();
    const QString before = Shown(wnd);
    // The bank register reads its unused high bits as 1.
    const char* const banks[] = {nullptr, "Bank=F2H", "Bank=F3H"};
    for (int step = 0; step < 3; ++step) {
        machine->GetRunControl().SingleStep();
        wnd.RefreshIfVisible();
        if (banks[step] == nullptr) EXPECT_EQ(Shown(wnd), before); // LDA sets no register
        else EXPECT_TRUE(Shown(wnd).contains(banks[step])) << step << ": " << Shown(wnd).toStdString();
    }
}

TEST_F(HtmlIORegWndTest, ReloadKeepsTheScrollPosition)
{
    std::string tall = "<html><body>";
    // Two hundred paragraphs make the page taller than the view, so there is room to scroll.
    for (int i = 0; i < 200; ++i) tall += "<p>line " + std::to_string(i) + " $Bank$</p>";
    tall += "</body></html>";
    LReportFile tallReport(chip, version, folder.Write("tall", tall), folder.At("5120.htm"));
    CHtmlIORegWnd wnd(tallReport, &mainWindow);
    wnd.ToggleShown();
    QScrollBar* bar = wnd.Browser()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    // A scroll position in the middle, away from both ends, so the check means something.
    bar->setValue(bar->maximum() / 2);
    const int y = bar->value();
    chip.ChipMemory[REG_BANK] = 0x07;
    wnd.RefreshIfVisible();
    EXPECT_TRUE(Shown(wnd).contains("07H"));
    // The reload must bring the viewer back to the same scroll offset.
    EXPECT_EQ(bar->value(), y);
}

TEST_F(HtmlIORegWndTest, WithoutATemplateShowsWhatTheFileHolds)
{
    // A stale file the report cannot replace, because the template path passed below is empty.
    folder.Write("5120.htm", "<html><body>left from before</body></html>");
    LReportFile noTemplate(chip, version, "", folder.At("5120.htm"));
    CHtmlIORegWnd wnd(noTemplate, &mainWindow);
    wnd.ToggleShown();
    // With no template, Write fails and the window shows the old file unchanged.
    EXPECT_EQ(Shown(wnd), "left from before");
}

TEST_F(HtmlIORegWndTest, ShowsTheChipModelsReport)
{
    // Uses a real template, located relative to this source file.
    const auto source = std::filesystem::path(__FILE__).parent_path() / "../../../report/templates/RK4410.htm";
    ASSERT_TRUE(std::filesystem::exists(source));
    LReportFile real(chip, version, source.string(), folder.At("5120.htm"));
    CHtmlIORegWnd wnd(real, &mainWindow);
    wnd.ToggleShown();
    const QString text = Shown(wnd);
    for (const char* heading : {"Main Clock", "Sub Clock", "WDT", "Interrupt", "Timer0", "LCD", "Sound", "Other"})
        EXPECT_TRUE(text.contains(heading)) << heading;
    // No "$" left means every placeholder was expanded.
    EXPECT_FALSE(text.contains('$'));
    EXPECT_EQ(wnd.Browser()->documentTitle(), "RK5120");
}

} // namespace
