// CHtmlIORegWnd: the I/O register report window (caption "IORegister Report"), a tool
// window of the main window whose whole client area is an HTML viewer showing the report
// file (ReportFile.h).
//
// The main window makes it at its own creation and keeps it until it is destroyed; it
// starts hidden at 100,100 with a size at which the report's table reads (FIRST_SIZE; the
// stored "RegisterShow" rectangle replaces that when the settings are loaded). It has a sizing frame and no close button:
// the "&Register" command shows and hides it.
//
// How the main window drives it:
//   "&Register"             ToggleShown(): while hidden, write the report and show it;
//                           while visible, hide it. Check the menu item while isVisible()
//                           (ShownChanged tells when that changes).
//   RefreshAllViews step 4  RefreshIfVisible(): write the report again and reload the page.
//   Live update             ShowLiveState(copy), then RefreshLiveIfVisible() about ten
//                           times a second while a run goes: the report of the copy the
//                           run thread handed over, never of the running machine. Making
//                           the page is the dearest view of all (a file written and read
//                           back), so a live page is made again at most every
//                           LIVE_PERIOD_MS and only when a value the report reads changed.
//   "&Print", "&Save"       PrintReport / SaveReportAs (ReportPrint.h, ReportSave.h) with
//                           Report(); the window itself takes no part.
//
// Every reload reads the file from disk again (nothing comes from a cache) and keeps the
// scroll position, so a report followed step by step does not jump back to its top.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "frontend/reports/ReportFile.h"
#include "report/OptionState.h"

class QTextBrowser;

class CHtmlIORegWnd : public QWidget {
    Q_OBJECT
public:
    // The first showing's size: the register table reads without wrapping.
    static constexpr int FIRST_WIDTH = 560;
    static constexpr int FIRST_HEIGHT = 600;
    // The shortest time between two pages made while a run goes.
    static constexpr int LIVE_PERIOD_MS = 500;

    // Writes the report (window mode) and points the viewer at it; stays hidden.
    CHtmlIORegWnd(const LReportFile& a_report, QWidget* a_pParent);

    // Writes the report file again (window mode) and reloads the whole page from it.
    void WriteAndReload();
    // WriteAndReload when the window is visible; nothing otherwise.
    void RefreshIfVisible();
    // The live form: RefreshIfVisible when LIVE_PERIOD_MS have passed since the last live
    // page and the copy's report values differ from that page's.
    void RefreshLiveIfVisible();
    // Live update: while a run goes the report is made from the copy a_pState (which
    // must stay valid until the next call); null goes back to the chip itself.
    void ShowLiveState(const ViewState* a_pState) { m_pLive = a_pState; }
    // Hidden: WriteAndReload, then show and raise. Visible: hide.
    void ToggleShown();

    const LReportFile& Report() const { return m_report; }
    QTextBrowser* Browser() const { return m_pBrowser; }

signals:
    // The window was shown (true) or hidden (false): by ToggleShown, or closed through the
    // window system. Minimising the main window does not count.
    void ShownChanged(bool a_bShown);

protected:
    void showEvent(QShowEvent* a_pEvent) override;
    void hideEvent(QHideEvent* a_pEvent) override;

private:
    LReportFile m_report;
    const ViewState* m_pLive = nullptr;
    QElapsedTimer m_sinceLivePage; // invalid until the first live page
    OptionState m_livePageValues;  // what the last live page showed
    QTextBrowser* m_pBrowser = nullptr;
};
