/*
 * Lets the user list, add, change, remove and switch on or off the watchpoints held in a
 * BreakPointList. The edit fields are turned into one Watchpoint by MakeWatchpoint in ReadFields.
 * Each button writes to the list at once, then FillList rebuilds every row from it, so row N
 * always shows watchpoint N; the selection, modify, remove and check-box handlers all rely on
 * that. m_bUpdating is set while FillList rebuilds, so the signals the rebuild itself causes are
 * ignored.
 */
#include "frontend/breakpoints/CDataBreakPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cpu/BreakPointList.h"
#include "cpu/Watchpoint.h"
#include "utility/INotifier.h"

namespace {

// The kinds in the order of the box.
constexpr uint8_t KINDS[] = {WATCH_READ, WATCH_WRITE, WATCH_ACCESS};

// Formats at least four upper-case hex digits with an H suffix, the same form the address field
// accepts: 0x1800 gives "1800H" and 0x12345 gives "12345H".
QString Hex(uint32_t a_value)
{
    return QString::asprintf("%04XH", unsigned(a_value));
}

} // namespace

CDataBreakPage::CDataBreakPage(BreakPointList& a_list, ExprSymbolLookup a_symbols, INotifier& a_notifier,
                               QWidget* a_parent)
    : QWidget(a_parent), m_list(a_list), m_symbols(std::move(a_symbols)), m_notifier(a_notifier)
{
    m_pEditAddress = new QLineEdit(this);
    m_pEditAddress->setPlaceholderText(QStringLiteral("1800H, IER, a symbol"));
    m_pEditTo = new QLineEdit(this);
    m_pEditTo->setPlaceholderText(QStringLiteral("one byte"));
    m_pEditBank = new QLineEdit(this);
    m_pEditBank->setPlaceholderText(QStringLiteral("any"));
    m_pComboKind = new QComboBox(this);
    m_pComboKind->addItems({QStringLiteral("Read"), QStringLiteral("Write"), QStringLiteral("Access")});
    // Index 1 is Write, following the order of KINDS.
    m_pComboKind->setCurrentIndex(1);
    m_pEditCondition = new QLineEdit(this);
    m_pEditCondition->setPlaceholderText(QStringLiteral("value == 0, value & 80H"));
    m_pwndList = new QListWidget(this);
    // Several rows can be selected so that Remove can delete more than one at a time.
    m_pwndList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Address"), this), 0, 0);
    fields->addWidget(m_pEditAddress, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    fields->addWidget(m_pEditTo, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Bank"), this), 1, 0);
    fields->addWidget(m_pEditBank, 1, 1);
    fields->addWidget(m_pComboKind, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Condition"), this), 2, 0);
    fields->addWidget(m_pEditCondition, 2, 1, 1, 3);

    m_pbtnAdd = new QPushButton(QStringLiteral("Add"), this);
    m_pbtnModify = new QPushButton(QStringLiteral("Modify"), this);
    m_pbtnRemove = new QPushButton(QStringLiteral("Remove"), this);
    // Without auto-default, a focused button does not take the Enter key from the dialog.
    for (QPushButton* button : {m_pbtnAdd, m_pbtnModify, m_pbtnRemove}) button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_pbtnAdd, m_pbtnModify, m_pbtnRemove}) buttons->addWidget(button);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_pwndList, 1);

    connect(m_pbtnAdd, &QPushButton::clicked, this, &CDataBreakPage::OnAdd);
    connect(m_pbtnModify, &QPushButton::clicked, this, &CDataBreakPage::OnModify);
    connect(m_pbtnRemove, &QPushButton::clicked, this, &CDataBreakPage::OnRemove);
    connect(m_pwndList, &QListWidget::itemSelectionChanged, this, &CDataBreakPage::OnSelChange);
    connect(m_pwndList, &QListWidget::itemChanged, this, &CDataBreakPage::OnItemChanged);
    // Shows the watchpoints that are already in the list when the page opens.
    FillList();
}

void CDataBreakPage::FillList()
{
    // Set during the rebuild because clear() changes the selection and setCheckState emits
    // itemChanged; without it, OnSelChange and OnItemChanged would react to a half-built list.
    m_bUpdating = true;
    m_pwndList->clear();
    for (const Watchpoint& w : m_list.Watchpoints()) {
        auto* item = new QListWidgetItem(QString::fromStdString(w.Text()), m_pwndList);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(w.enabled ? Qt::Checked : Qt::Unchecked);
    }
    m_bUpdating = false;
    SetButtons();
}

void CDataBreakPage::SetButtons()
{
    // Modify needs exactly one row to copy its fields to; Remove works on one or more rows.
    const int selected = int(m_pwndList->selectedItems().size());
    m_pbtnModify->setEnabled(selected == 1);
    m_pbtnRemove->setEnabled(selected > 0);
}

void CDataBreakPage::OnSelChange()
{
    if (m_bUpdating) return;
    SetButtons();
    const QList<QListWidgetItem*> selected = m_pwndList->selectedItems();
    // With several rows or none selected, the fields keep whatever the user typed.
    if (selected.size() != 1) return;
    const size_t index = size_t(m_pwndList->row(selected.front()));
    if (index >= m_list.Watchpoints().size()) return;
    const Watchpoint& w = m_list.Watchpoints()[index];
    m_pEditAddress->setText(Hex(w.first));
    // A one-byte watchpoint (last equal to first) leaves "To" empty, matching its placeholder.
    m_pEditTo->setText(w.last != w.first ? Hex(w.last) : QString());
    // A negative bank means any bank and shows as an empty field.
    m_pEditBank->setText(w.bank >= 0 ? QString::number(w.bank) : QString());
    // The kind's position in KINDS gives the combo index; for example WATCH_ACCESS is at position
    // 2, which selects "Access".
    m_pComboKind->setCurrentIndex(int(std::find(std::begin(KINDS), std::end(KINDS), w.kind) - std::begin(KINDS)));
    m_pEditCondition->setText(QString::fromStdString(w.condition.Text()));
}

bool CDataBreakPage::ReadFields(Watchpoint& a_out)
{
    std::string error;
    // Clamping turns index -1 (no item selected) into 0, which is WATCH_READ.
    const uint8_t kind = KINDS[std::clamp(m_pComboKind->currentIndex(), 0, 2)];
    if (!MakeWatchpoint(m_pEditAddress->text().toStdString(), m_pEditTo->text().toStdString(),
                        m_pEditBank->text().toStdString(), kind, m_pEditCondition->text().toStdString(), m_symbols,
                        a_out, error)) {
        // MakeWatchpoint's error text is shown; the caller then leaves the list unchanged.
        m_notifier.Show(error, "Input Error", NotifyIcon::Warning, NotifyButtons::Ok);
        return false;
    }
    return true;
}

void CDataBreakPage::OnAdd()
{
    Watchpoint w;
    if (!ReadFields(w)) return;
    m_list.AddWatchpoint(std::move(w));
    FillList();
    // Selects the new last row, where the appended watchpoint lands, and so loads its fields back
    // through OnSelChange.
    m_pwndList->setCurrentRow(m_pwndList->count() - 1);
}

void CDataBreakPage::OnModify()
{
    const QList<QListWidgetItem*> selected = m_pwndList->selectedItems();
    if (selected.size() != 1) return;
    const int row = m_pwndList->row(selected.front());
    Watchpoint w;
    if (!ReadFields(w)) return;
    // The enabled state comes from the row's check box, not from the fields, so modifying a
    // watchpoint keeps it switched on or off.
    w.enabled = selected.front()->checkState() == Qt::Checked;
    m_list.ReplaceWatchpoint(size_t(row), std::move(w));
    FillList();
    m_pwndList->setCurrentRow(row);
}

void CDataBreakPage::OnRemove()
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : m_pwndList->selectedItems()) rows.push_back(m_pwndList->row(item));
    // Removing from the highest index down keeps the lower indices valid; for rows 1 and 3,
    // removing 1 first would shift the old row 3 to index 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) m_list.RemoveWatchpoint(size_t(row));
    FillList();
}

void CDataBreakPage::OnItemChanged()
{
    // Ignores the itemChanged signals that FillList's own setCheckState calls emit.
    if (m_bUpdating) return;
    // A check box: the watchpoint of its row switched on or off.
    const std::vector<Watchpoint>& list = m_list.Watchpoints();
    for (int row = 0; row < m_pwndList->count() && size_t(row) < list.size(); ++row) {
        const bool checked = m_pwndList->item(row)->checkState() == Qt::Checked;
        if (list[size_t(row)].enabled == checked) continue;
        // The element is copied because the list is reached only through a const reference; the
        // copy with its new enabled flag replaces it.
        Watchpoint w = list[size_t(row)];
        w.enabled = checked;
        m_list.ReplaceWatchpoint(size_t(row), std::move(w));
    }
}
