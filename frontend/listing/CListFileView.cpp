/*
 * A QListView over ListingModel that shows an assembler listing and lets the user add or remove
 * break points, run to a line, or edit a break point condition. Break point changes go through
 * BreakPointTable to the machine's list. After each change, every item is marked changed and the
 * viewport repaints so the marks follow. The context menu and Ctrl+F9 both record the listing line
 * in m_itLastHitItem before calling OnCommand, which reads the address from that line. Rows and
 * listing lines differ by one past an inserted PC row, so the view maps between them through the
 * model.
 */
#include "frontend/listing/CListFileView.h"

#include <QContextMenuEvent>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>

#include <algorithm>
#include <string>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/common/FixedFont.h"
#include "frontend/listing/ListingImages.h"
#include "frontend/listing/ListingModel.h"
#include "frontend/listing/PcContext.h"

namespace {

const char* const ADD_BREAKPOINT_TEXT = "Add Break point";
const char* const REMOVE_BREAKPOINT_TEXT = "Remove Break point";
const char* const EDIT_CONDITION_TEXT = "Edit Break Point Condition...";
const char* const RUN_TO_CURSOR_TEXT = "Run to Cursor";
const QKeySequence TOGGLE_KEY(Qt::CTRL | Qt::Key_F9);
const QKeySequence RUN_TO_KEY(Qt::CTRL | Qt::Key_F10);

} // namespace

// The item height is the taller of a text line and the mark image, plus 2 pixels: a 14-pixel font
// line gives max(14, 16) + 2 = 18.
CListFileView::CListFileView(Machine& a_machine, const FixedFont& a_font, QWidget* a_parent)
    : QListView(a_parent),
      m_breakPoints(a_machine.GetBreakPoints().Interface()),
      m_pModel(new ListingModel(a_machine.GetChip(), a_machine.GetBreakPoints().Interface(),
                                std::max(a_font.lineHeight, LISTING_IMAGE_SIZE) + 2, this))
{
    setModel(m_pModel);
    m_pModel->SetRules(&a_machine.GetBreakPoints());
    // The keys of the menu's items work on the selected line anywhere in the window.
    auto* toggle = new QAction(this);
    toggle->setShortcut(TOGGLE_KEY);
    toggle->setShortcutContext(Qt::WindowShortcut);
    connect(toggle, &QAction::triggered, this, &CListFileView::ToggleSelectedLine);
    auto* runTo = new QAction(this);
    runTo->setShortcut(RUN_TO_KEY);
    runTo->setShortcutContext(Qt::WindowShortcut);
    // Lines without an address, including the inserted PC row, give -1, and then nothing is
    // emitted.
    connect(runTo, &QAction::triggered, this, [this] {
        const int32_t address = SelectedAddress();
        if (address >= 0) emit runToRequested(uint16_t(address));
    });
    // The shortcut actions are owned by the view itself, so the keys work without the menu. The
    // context menu's items only display the same keys.
    addActions({toggle, runTo});
    setFont(a_font.font);
    setFrameShape(QFrame::StyledPanel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // every item is 1000 pixels by one line: no per-item layout
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setIconSize(QSize(LISTING_IMAGE_SIZE, LISTING_IMAGE_SIZE));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The selection stays as visible when the window or the list loses focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

void CListFileView::SetLines(const ListFileRead* a_plsRead)
{
    m_pModel->SetLines(a_plsRead);
    // The last hit line belongs to the old listing, so it is reset. OnCommand then finds no
    // address for line -1 and does nothing.
    m_itLastHitItem = -1;
}

void CListFileView::LocatePc(uint16_t a_pc)
{
    m_pModel->LocatePc(a_pc);
}

int CListFileView::PcLine() const
{
    return m_pModel->PcLine();
}

bool CListFileView::IsPcLineInserted() const
{
    return m_pModel->IsPcLineInserted();
}

void CListFileView::BringPcIntoView()
{
    const int line = m_pModel->PcLine();
    if (line < 0) return;
    // The red item (an inserted PC line sits below the located line) with the code after
    // it; the rows are of one height.
    const int row = m_pModel->IsPcLineInserted() ? m_pModel->PcItem() : line;
    // The max guards against a zero or negative hint, for example in an empty model, which would
    // make the division below fail.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const int visible = viewport()->height() / rowHeight;
    // The item at the viewport's top-left corner is the first visible row. An invalid index counts
    // as row 0 and forces a scroll.
    const QModelIndex first = indexAt(QPoint(0, 0));
    const int top = first.isValid() ? first.row() : 0;
    const int wanted = ContextTopRow(row, top, visible, m_pModel->rowCount());
    // The view scrolls only when the wanted top differs, so it does not jump while the PC stays in
    // the range it keeps.
    if (wanted != top || !first.isValid()) scrollTo(m_pModel->index(wanted), QAbstractItemView::PositionAtTop);
}

int CListFileView::FindFrom(const QByteArray& a_pattern, int a_nStart)
{
    const int count = m_pModel->LineCount();
    for (int line = std::max(a_nStart, 0); line < count; ++line) {
        if (!m_pModel->LineContains(line, a_pattern)) continue;
        const QModelIndex item = m_pModel->index(m_pModel->ItemOfLine(line));
        scrollTo(item);
        selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        return line;
    }
    return -1;
}

void CListFileView::keyPressEvent(QKeyEvent* a_event)
{
    if (m_bKeyNavigation) {
        QListView::keyPressEvent(a_event);
        return;
    }
    // An ignored key event goes on to the parent widget, so the list leaves those keys alone while
    // navigation is off.
    a_event->ignore();
}

void CListFileView::keyboardSearch(const QString& a_search)
{
    if (m_bKeyNavigation) QListView::keyboardSearch(a_search);
}

void CListFileView::contextMenuEvent(QContextMenuEvent* a_event)
{
    const QModelIndex item = indexAt(a_event->pos());
    if (!item.isValid()) return;
    const int line = m_pModel->LineOfItem(item.row());
    if (line < 0) return; // the inserted PC line
    const int32_t address = m_pModel->LineAddress(line);
    if (address < 0) return;
    // The line is recorded before the menu runs, because OnCommand is called after exec returns
    // and acts on this line.
    m_itLastHitItem = line;

    const bool set = m_breakPoints.IsSet(uint32_t(address));
    QMenu menu(this);
    QAction* action = menu.addAction(QString::fromLatin1(set ? REMOVE_BREAKPOINT_TEXT : ADD_BREAKPOINT_TEXT));
    action->setShortcut(TOGGLE_KEY);
    QAction* edit = menu.addAction(QString::fromLatin1(EDIT_CONDITION_TEXT));
    QAction* runTo = menu.addAction(QString::fromLatin1(RUN_TO_CURSOR_TEXT));
    runTo->setShortcut(RUN_TO_KEY);
    // The command is fixed from the state when the menu opened, matching the text that was shown.
    const int command = set ? ID_LISTING_REMOVE_BREAKPOINT : ID_LISTING_ADD_BREAKPOINT;
    // exec blocks until an item is chosen, or returns null when the menu is closed; null matches
    // none of the three actions.
    QAction* chosen = menu.exec(a_event->globalPos());
    if (chosen == action) OnCommand(command);
    if (chosen == edit) emit editConditionRequested(uint16_t(address));
    if (chosen == runTo) emit runToRequested(uint16_t(address));
}

int32_t CListFileView::SelectedAddress() const
{
    // With no current item, row() is -1 and LineOfItem maps it to -1.
    const int line = m_pModel->LineOfItem(currentIndex().row());
    return line < 0 ? -1 : m_pModel->LineAddress(line);
}

void CListFileView::ToggleSelectedLine()
{
    const int line = m_pModel->LineOfItem(currentIndex().row());
    if (line < 0 || m_pModel->LineAddress(line) < 0) return;
    m_itLastHitItem = line;
    // An address that has a break point, enabled or not, loses it; otherwise one is added.
    OnCommand(m_breakPoints.IsSet(uint32_t(m_pModel->LineAddress(line))) ? ID_LISTING_REMOVE_BREAKPOINT
                                                                          : ID_LISTING_ADD_BREAKPOINT);
}

bool CListFileView::ShowAddress(uint16_t a_nAddress)
{
    // The first line with the address wins when several lines share it.
    for (int line = 0; line < m_pModel->LineCount(); ++line) {
        if (m_pModel->LineAddress(line) != int32_t(a_nAddress)) continue;
        const QModelIndex index = m_pModel->index(m_pModel->ItemOfLine(line));
        scrollTo(index, QAbstractItemView::PositionAtCenter);
        setCurrentIndex(index);
        return true;
    }
    return false;
}

void CListFileView::OnCommand(int a_nCommand)
{
    const int32_t address = m_pModel->LineAddress(m_itLastHitItem);
    if (address < 0) return; // the listing changed under the menu
    if (a_nCommand == ID_LISTING_ADD_BREAKPOINT) {
        std::string note = m_pModel->LineText(m_itLastHitItem);
        // A 130-character line keeps its first 123 characters plus "...", 126 in all; a
        // 123-character line is kept whole.
        if (note.size() > size_t(NOTE_LENGTH)) {
            note.resize(NOTE_LENGTH);
            note += "...";
        }
        m_breakPoints.Add(uint32_t(address), note.c_str()); // a refusal changes nothing
    } else if (a_nCommand == ID_LISTING_REMOVE_BREAKPOINT) {
        m_breakPoints.Remove(uint32_t(address));
    } else {
        return;
    }
    // Every item is marked changed because the mark can also sit on the inserted PC row that
    // shares the address.
    m_pModel->RefreshItems();
    // repaint draws at once instead of waiting for the event loop.
    viewport()->repaint();
}
