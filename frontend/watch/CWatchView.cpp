/*
 * Builds the watch window: a name field and three buttons above a table view of a WatchTableModel
 * over the window's own WatchList. The buttons pass the field's text to the model, which changes
 * the list and tells the view. RedrawList, UpdateWatchAddresses and ShowLiveState go straight to
 * the model. A right click builds a menu that adds watchpoints to the list given by
 * SetBreakPoints. Show and hide events raised by the program are reported through
 * visibilityChanged.
 */
#include "frontend/watch/CWatchView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "cpu/BreakPointList.h"
#include "cpu/Watchpoint.h"
#include "frontend/watch/WatchTableModel.h"

namespace {

constexpr int COLUMN_WIDTH = 100;

QPushButton* SmallButton(const QString& a_strText, QWidget* a_parent)
{
    auto* button = new QPushButton(a_strText, a_parent);
    // Enter belongs to the window (it hides it), never to a button that had the focus.
    button->setAutoDefault(false);
    // With neither autoDefault nor default set, a focused button ignores Enter and no button
    // becomes the dialog's default, so Enter reaches keyPressEvent below.
    button->setDefault(false);
    return button;
}

} // namespace

// The list keeps a pointer to a_symbols, so the symbol table must outlive this window.
CWatchView::CWatchView(const Chip& a_chip, const SymbolTool& a_symbols, QWidget* a_parent)
    : QDialog(a_parent), m_lsWatch(&a_symbols)
{
    setWindowTitle(QString());
    setModal(false);

    m_pEditName = new QLineEdit(this);
    m_pbtnAdd = SmallButton(QStringLiteral("Add"), this);
    m_pbtnDel = SmallButton(QStringLiteral("Del"), this);
    m_pbtnEdit = SmallButton(QStringLiteral("edit"), this);

    // The model holds references to m_lsWatch and the chip; every list change must go through it
    // so the view stays in step.
    m_pModel = new WatchTableModel(m_lsWatch, a_chip, this);
    m_pwndList = new QTableView(this);
    m_pwndList->setModel(m_pModel);
    m_pwndList->setShowGrid(true);
    m_pwndList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pwndList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Names cannot be edited in place; they change only through the field and the "edit" button.
    m_pwndList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pwndList->setWordWrap(false);
    m_pwndList->verticalHeader()->hide();
    m_pwndList->horizontalHeader()->setHighlightSections(false);
    m_pwndList->setColumnWidth(WatchTableModel::COLUMN_NAME, COLUMN_WIDTH);
    m_pwndList->setColumnWidth(WatchTableModel::COLUMN_VALUE, COLUMN_WIDTH);
    // Room for a symbol name beside the three buttons.
    m_pEditName->setMinimumWidth(m_pEditName->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);

    auto* top = new QHBoxLayout;
    top->addWidget(m_pEditName, 1);
    top->addWidget(m_pbtnAdd);
    top->addWidget(m_pbtnDel);
    top->addWidget(m_pbtnEdit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_pwndList, 1);
    // The width is at least 240 pixels (two 100-pixel columns plus 40), or the size hint if that
    // is wider; the height is 240.
    resize(std::max(2 * COLUMN_WIDTH + 40, sizeHint().width()), 240);

    connect(m_pbtnAdd, &QPushButton::clicked, this, &CWatchView::OnAdd);
    connect(m_pbtnDel, &QPushButton::clicked, this, &CWatchView::OnDel);
    connect(m_pbtnEdit, &QPushButton::clicked, this, &CWatchView::OnEdit);
    // With CustomContextMenu the right click arrives as a signal carrying a position in viewport
    // coordinates, which OnContextMenu maps to global coordinates.
    m_pwndList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pwndList, &QWidget::customContextMenuRequested, this, &CWatchView::OnContextMenu);
}

QMenu* CWatchView::MakeContextMenu(int a_nRow)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An out-of-range row or an invalid entry still produces a menu, but with its items disabled.
    const bool valid = a_nRow >= 0 && size_t(a_nRow) < m_lsWatch.Count() && !m_lsWatch.At(size_t(a_nRow)).invalid;
    // The address is taken when the menu is built, so the watchpoint uses it even if the list
    // changes before an item is chosen.
    const uint32_t address = valid ? m_lsWatch.At(size_t(a_nRow)).address : 0;
    auto add = [&](const char* a_zText, uint8_t a_nKind) {
        QAction* action = menu->addAction(QString::fromUtf8(a_zText));
        action->setEnabled(valid && m_pBreakPoints != nullptr);
        connect(action, &QAction::triggered, this, [this, address, a_nKind] {
            // Checked again because SetBreakPoints may clear the list while the menu is open.
            if (m_pBreakPoints == nullptr) return;
            Watchpoint w;
            // first equal to last watches the single byte at the entry's address.
            w.first = w.last = address;
            w.kind = a_nKind;
            m_pBreakPoints->AddWatchpoint(std::move(w));
        });
    };
    add("Break on Write", WATCH_WRITE);
    add("Break on Read", WATCH_READ);
    return menu;
}

void CWatchView::OnContextMenu(const QPoint& a_pos)
{
    // Without a break point list no menu is shown at all, although MakeContextMenu would build one
    // with disabled items.
    if (m_pBreakPoints == nullptr) return;
    const QModelIndex index = m_pwndList->indexAt(a_pos);
    // A click on empty space gives row -1. popup does not block, and WA_DeleteOnClose frees the
    // menu once it closes.
    MakeContextMenu(index.isValid() ? index.row() : -1)->popup(m_pwndList->viewport()->mapToGlobal(a_pos));
}

void CWatchView::ShowLiveState(const ViewState* a_pState)
{
    m_pModel->ShowLiveState(a_pState);
}

void CWatchView::RedrawList()
{
    m_pModel->RedrawValues();
}

void CWatchView::UpdateWatchAddresses()
{
    m_pModel->UpdateWatchAddresses();
}

void CWatchView::OnAdd()
{
    m_pModel->AddEntry(m_pEditName->text().toStdString());
    // The entry is appended even when the text is empty or invalid; it then shows "Error Input".
    m_pwndList->scrollToBottom();
}

void CWatchView::OnDel()
{
    std::vector<int> rows;
    // Rows are passed in selection order; the model sorts them and removes from the last row up.
    for (const QModelIndex& index : m_pwndList->selectionModel()->selectedRows()) rows.push_back(index.row());
    m_pModel->RemoveEntries(std::move(rows));
}

void CWatchView::OnEdit()
{
    const QModelIndex current = m_pwndList->selectionModel()->currentIndex();
    // The current index alone is not enough: after a Ctrl-click deselects a row, that row stays
    // current but is no longer selected, and nothing is replaced.
    if (!current.isValid() || !m_pwndList->selectionModel()->isRowSelected(current.row(), QModelIndex())) return;
    m_pModel->ReplaceEntry(current.row(), m_pEditName->text().toStdString());
}

void CWatchView::keyPressEvent(QKeyEvent* a_event)
{
    // Enter in the name field adds the typed name, as "Add" does; elsewhere Enter closes
    // the window like Escape and the close box do: it only hides it.
    if (a_event->modifiers() == Qt::NoModifier || a_event->modifiers() == Qt::KeypadModifier) {
        if (a_event->key() == Qt::Key_Return || a_event->key() == Qt::Key_Enter) {
            if (focusWidget() == m_pEditName) {
                OnAdd();
            } else {
                // Hiding keeps the window and its list alive for the next time it is shown.
                hide();
            }
            return;
        }
    }
    QDialog::keyPressEvent(a_event);
}

void CWatchView::showEvent(QShowEvent* a_event)
{
    QDialog::showEvent(a_event);
    // Spontaneous events come from the window system (for example minimising), not from show or
    // hide calls, so they leave the check mark alone.
    if (!a_event->spontaneous()) emit visibilityChanged(true);
}

void CWatchView::hideEvent(QHideEvent* a_event)
{
    QDialog::hideEvent(a_event);
    if (!a_event->spontaneous()) emit visibilityChanged(false);
}
