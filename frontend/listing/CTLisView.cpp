/*
 * A container that lays a listing view and a trace view over the same area and shows one at a
 * time. Reading a listing switches to the listing face; otherwise the trace face is shown.
 * LocatePc passes the chip's current PC to both faces. The Find commands keep the pattern and the
 * last found line, so Find Next continues after it. resizeEvent gives both children the whole
 * area, so switching faces needs no layout.
 */
#include "frontend/listing/CTLisView.h"

#include <QResizeEvent>

#include "cpu/Machine.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/listing/CTraceView.h"
#include "project/ListFileRead.h"

CTLisView::CTLisView(Machine& a_machine, const FixedFont& a_font, QWidget* a_parent)
    : QWidget(a_parent), m_machine(a_machine)
{
    m_pwndListView = new CListFileView(a_machine, a_font, this);
    m_pwndTraceView = new CTraceView(a_machine.GetChip(), a_font, this);
    // Both start hidden, so that ShowTrace leaves only the trace face visible.
    m_pwndListView->hide();
    m_pwndTraceView->hide();
    ShowTrace();
}

CTLisView::~CTLisView() = default;

void CTLisView::ShowTrace()
{
    m_pwndListView->hide();
    m_pwndTraceView->show();
}

void CTLisView::ListingLoaded(const ListFileRead& a_lines, bool a_bRead)
{
    // Lines are set even when reading failed, so the listing face does not keep lines from an
    // earlier load.
    m_pwndListView->SetLines(&a_lines);
    if (a_bRead) {
        m_pwndTraceView->hide();
        m_pwndListView->show();
    } else {
        ShowTrace();
    }
}

bool CTLisView::IsListingShown() const
{
    // isHidden answers the same even while the pane itself is not on screen, unlike isVisible.
    return !m_pwndListView->isHidden();
}

void CTLisView::LocatePc()
{
    const uint16_t pc = m_machine.GetChip().Cpu.PC;
    m_pwndListView->LocatePc(pc);
    m_pwndListView->BringPcIntoView();
    m_pwndTraceView->SetTop(pc);
}

void CTLisView::SetTracePc()
{
    m_pwndTraceView->SetTop(m_machine.GetChip().Cpu.PC);
}

void CTLisView::Redraw()
{
    m_pwndListView->viewport()->update();
    m_pwndTraceView->update();
}

bool CTLisView::FindText(const QString& a_strText)
{
    m_strFind = a_strText;
    // The pattern is encoded as local 8-bit, the same encoding the model uses to decode the
    // listing's raw bytes.
    m_nFindLine = m_pwndListView->FindFrom(m_strFind.toLocal8Bit(), 0);
    return m_nFindLine >= 0;
}

bool CTLisView::FindNextText()
{
    // Find Next before any Find, or after a failed Find: nothing is searched this time,
    // the next Find Next starts after line 0.
    if (m_nFindLine == -1) {
        m_nFindLine = 0;
        return false;
    }
    const int found = m_pwndListView->FindFrom(m_strFind.toLocal8Bit(), m_nFindLine + 1);
    if (found < 0) {
        m_nFindLine = 0; // past the last match: the next Find Next starts over after line 0
        return false;
    }
    m_nFindLine = found;
    return true;
}

void CTLisView::resizeEvent(QResizeEvent* a_event)
{
    QWidget::resizeEvent(a_event);
    // Both faces cover the whole area whether shown or not.
    const QRect area(QPoint(0, 0), a_event->size());
    m_pwndListView->setGeometry(area);
    m_pwndTraceView->setGeometry(area);
}
