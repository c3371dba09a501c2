#include "frontend/reports/HtmlIORegWnd.h"

#include <QHideEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "cpu/ViewSnapshot.h"

CHtmlIORegWnd::CHtmlIORegWnd(const LReportFile& a_report, QWidget* a_pParent)
    : QWidget(a_pParent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_report(a_report)
{
    setWindowTitle(QStringLiteral("IORegister Report"));
    move(100, 100);
    resize(FIRST_WIDTH, FIRST_HEIGHT);

    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setOpenLinks(false); // a report has nothing to follow
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);

    m_report.Write(REPORT_MODE_WINDOW);
    const QUrl url = m_report.Url();
    if (url.isEmpty()) m_pBrowser->clear();
    else m_pBrowser->setSource(url, QTextDocument::HtmlResource);
}

void CHtmlIORegWnd::WriteAndReload()
{
    m_report.Write(REPORT_MODE_WINDOW, m_pLive);
    const QUrl url = m_report.Url();
    if (url.isEmpty()) {
        m_pBrowser->clear();
        return;
    }
    QScrollBar* horizontal = m_pBrowser->horizontalScrollBar();
    QScrollBar* vertical = m_pBrowser->verticalScrollBar();
    const int x = horizontal->value();
    const int y = vertical->value();
    // The browser's reload reads the page from the file again; setSource alone would
    // keep the old page when the URL is unchanged.
    if (m_pBrowser->source() == url) m_pBrowser->reload();
    else m_pBrowser->setSource(url, QTextDocument::HtmlResource);
    // Lay the new page out now so that the scroll bars know its size again.
    m_pBrowser->document()->size();
    horizontal->setValue(x);
    vertical->setValue(y);
}

void CHtmlIORegWnd::RefreshIfVisible()
{
    if (isVisible()) WriteAndReload();
}

void CHtmlIORegWnd::RefreshLiveIfVisible()
{
    if (!isVisible() || m_pLive == nullptr) return;
    if (m_sinceLivePage.isValid() && m_sinceLivePage.elapsed() < LIVE_PERIOD_MS) return;
    const OptionState values = TakeOptionState(m_pLive->Cpu, m_pLive->Per, m_pLive->ChipMemory);
    if (m_sinceLivePage.isValid() &&
        std::equal(std::begin(values.Value), std::end(values.Value), std::begin(m_livePageValues.Value)))
        return;
    m_livePageValues = values;
    m_sinceLivePage.start();
    WriteAndReload();
}

void CHtmlIORegWnd::ToggleShown()
{
    if (isVisible()) {
        hide();
        return;
    }
    WriteAndReload();
    show();
    raise();
}

void CHtmlIORegWnd::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // Spontaneous events come from the window system (the main window minimised and
    // restored) and leave the window's shown state as it was.
    if (!a_pEvent->spontaneous()) emit ShownChanged(true);
}

void CHtmlIORegWnd::hideEvent(QHideEvent* a_pEvent)
{
    QWidget::hideEvent(a_pEvent);
    if (!a_pEvent->spontaneous()) emit ShownChanged(false);
}
