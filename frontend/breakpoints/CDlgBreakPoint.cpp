/*
 * Shows and edits the address break points of an engine reached through IBreakPointList via
 * SIMIO_CALL, with a list widget kept in step with it by hand. FillList loads the rows once, each
 * holding its address under ADDRESS_ROLE. After that, Add, Modify and Remove call the engine and
 * patch the affected rows rather than rebuilding the list. The check boxes reach the engine only
 * through ApplyCheckBoxes, when the dialog closes with Exit or the close box. SetRules, if called
 * with a list, adds the condition fields and the Data tab. m_bUpdating stops OnSelChange from
 * running while the dialog changes the list itself.
 */
#include "frontend/breakpoints/CDlgBreakPoint.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cpu/BreakPointList.h"
#include "frontend/breakpoints/CDataBreakPage.h"
#include "debug/BreakCondition.h"
#include "utility/INotifier.h"
#include "utility/LException.h"
#include "utility/ValueText.h"

namespace {

// The record size this dialog announces to the engine.
constexpr uint32_t BREAKPOINT_INFO_SIZE = 17;
// The address field takes at most 10 characters and the note at most 128.
constexpr int ADDRESS_MAX_LENGTH = 10;
constexpr int NOTE_MAX_LENGTH = 128;
// Each break point row keeps its address in this item data role, separate from the row's display
// text.
constexpr int ADDRESS_ROLE = Qt::UserRole;

const char* const INPUT_ERROR_TEXT = "Wrong format of input data.\n\nxxxxH is Hexadecimal value.   \n"
                                     "xxxxO is Octave value.\n The others are decimal values.";
const char* const ADD_FAILED_TEXT =
    "Failure to add the brake point, brake point has already been set or wrong address.";

// Every record carries BREAKPOINT_INFO_SIZE, and the mask names the fields the engine should read.
// The note pointer is borrowed, so the caller must keep its bytes alive for the whole call.
BreakPointInfo MakeInfo(uint32_t a_nMask, uint32_t a_nAddress, const char* a_zNote, bool a_bEnabled)
{
    BreakPointInfo info{};
    info.size = BREAKPOINT_INFO_SIZE;
    info.mask = a_nMask;
    info.address = a_nAddress;
    info.note = a_zNote;
    info.enabled = a_bEnabled ? 1 : 0;
    return info;
}

} // namespace

CDlgBreakPoint::CDlgBreakPoint(IBreakPointList* a_pBreakPoints, INotifier& a_notifier, QWidget* a_parent)
    : QDialog(a_parent), m_pBreakPoints(a_pBreakPoints), m_notifier(a_notifier)
{
    setWindowTitle(QStringLiteral("BreakPoint"));

    m_pwndTab = new QTabWidget(this);
    auto* page = new QWidget(m_pwndTab);
    m_pwndTab->addTab(page, QStringLiteral("Address"));

    m_pEditAddress = new QLineEdit(page);
    m_pEditAddress->setMaxLength(ADDRESS_MAX_LENGTH);
    m_pEditNote = new QLineEdit(page);
    m_pEditNote->setMaxLength(NOTE_MAX_LENGTH);
    m_pwndList = new QListWidget(page);
    m_pwndList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("addreess"), page), 0, 0);
    fields->addWidget(m_pEditAddress, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Note"), page), 1, 0);
    fields->addWidget(m_pEditNote, 1, 1);
    m_pPageLayout = new QVBoxLayout(page);
    m_pPageLayout->addLayout(fields);
    m_pPageLayout->addWidget(m_pwndList, 1);

    m_pbtnAdd = new QPushButton(QStringLiteral("&Add"), this);
    // As the default button, Add is pressed by Enter in the address field.
    m_pbtnAdd->setDefault(true);
    m_pbtnModify = new QPushButton(QStringLiteral("&Modify"), this);
    m_pbtnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    m_pbtnExit = new QPushButton(QStringLiteral("&Exit"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pbtnAdd, m_pbtnModify, m_pbtnRemove}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_pbtnExit);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pwndTab, 1);
    layout->addLayout(buttons);
    resize(460, 340);

    connect(m_pbtnAdd, &QPushButton::clicked, this, &CDlgBreakPoint::OnAdd);
    connect(m_pbtnModify, &QPushButton::clicked, this, &CDlgBreakPoint::OnModify);
    connect(m_pbtnRemove, &QPushButton::clicked, this, &CDlgBreakPoint::OnRemove);
    connect(m_pbtnExit, &QPushButton::clicked, this, &CDlgBreakPoint::OnExit);
    connect(m_pwndList, &QListWidget::itemSelectionChanged, this, &CDlgBreakPoint::OnSelChange);
    // currentRowChanged also triggers OnSelChange, so moving the caret without changing the
    // selection still refreshes the fields and buttons.
    connect(m_pwndList, &QListWidget::currentRowChanged, this, &CDlgBreakPoint::OnSelChange);

    FillList();
    // The caret waits in the address field: type an address and Enter adds it.
    m_pEditAddress->setFocus();
}

QString CDlgBreakPoint::RowText(uint32_t a_nAddress, const QString& a_strNote)
{
    // Address 0x1800 with note "init" gives "[1800H]   init".
    return QString::asprintf("[%04XH]   ", unsigned(a_nAddress)) + a_strNote;
}

uint32_t CDlgBreakPoint::RowAddress(const QListWidgetItem* a_pItem)
{
    return a_pItem->data(ADDRESS_ROLE).toUInt();
}

void CDlgBreakPoint::FillList()
{
    m_bUpdating = true;
    // Row 0 stands for no break point and has no check box.
    auto* empty = new QListWidgetItem(QString());
    empty->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_pwndList->addItem(empty);

    BreakPointInfo info = MakeInfo(0, 0, nullptr, false);
    // Each break point is inserted at row 1, so the order is reversed: the first one the engine
    // returns ends up at the bottom.
    for (SimIOStatus status = SIMIO_CALL(m_pBreakPoints, GetFirstBreakPoint, &info); status == BP_S_OK;
         status = SIMIO_CALL(m_pBreakPoints, GetNextBreakPoint, &info)) {
        // A null note shows as an empty note.
        InsertRow(info.address, QString::fromUtf8(info.note != nullptr ? info.note : ""), info.enabled != 0);
    }

    // Starts with the empty row 0 selected, so the fields are blank and Add is enabled.
    m_pwndList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    m_bUpdating = false;
    SetButtons();
}

void CDlgBreakPoint::InsertRow(uint32_t a_nAddress, const QString& a_strNote, bool a_bChecked)
{
    auto* item = new QListWidgetItem(RowText(a_nAddress, a_strNote));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(ADDRESS_ROLE, a_nAddress);
    item->setCheckState(a_bChecked ? Qt::Checked : Qt::Unchecked);
    // Row 1 is directly below the reserved empty row 0.
    m_pwndList->insertItem(1, item);
}

void CDlgBreakPoint::SetButtons()
{
    const QList<QListWidgetItem*> selected = m_pwndList->selectedItems();
    const int caret = m_pwndList->currentRow();
    if (selected.isEmpty()) {
        m_pbtnAdd->setEnabled(false);
        m_pbtnModify->setEnabled(false);
        m_pbtnRemove->setEnabled(false);
        return;
    }
    // Example cases. Only row 0 selected: Add is enabled, Modify and Remove are disabled. Only row
    // 3 selected with the caret on it: Modify and Remove are enabled, Add is disabled. Rows 0 and
    // 2 selected with the caret on 2: Remove and Modify are enabled, and OnRemove skips row 0.
    const bool onlyRowZero = selected.size() == 1 && m_pwndList->row(selected.front()) == 0;
    m_pbtnRemove->setEnabled(!onlyRowZero);
    // The caret on row 0 (or nowhere) means a new break point; on another row, that one.
    const bool caretOnNew = caret <= 0;
    m_pbtnAdd->setEnabled(caretOnNew || onlyRowZero);
    m_pbtnModify->setEnabled(!caretOnNew && !onlyRowZero);
    // The address is the key Modify uses to find the break point, so it cannot be edited for an
    // existing row.
    m_pEditAddress->setReadOnly(!caretOnNew && !onlyRowZero);
}

void CDlgBreakPoint::OnSelChange()
{
    // Ignores the selection signals caused by the dialog's own list changes.
    if (m_bUpdating) return;
    SetButtons();
    const int caret = m_pwndList->currentRow();
    // A caret on row 0, or on no row, means a new break point, so every field is cleared.
    if (caret <= 0) {
        m_pEditAddress->clear();
        m_pEditNote->clear();
        ShowRule(0, false);
        return;
    }
    const uint32_t address = RowAddress(m_pwndList->item(caret));
    BreakPointInfo info = MakeInfo(0, 0, nullptr, false);
    // Reads the note back from the engine; in a release build an unknown address shows an empty
    // note and no rule.
    const bool known = SIMIO_CALL(m_pBreakPoints, GetBreakPoint, address, &info) == BP_S_OK;
    Q_ASSERT(known); // the engine and the list change together
    m_pEditAddress->setText(QString::asprintf("%04XH", unsigned(address)));
    m_pEditNote->setText(known && info.note != nullptr ? QString::fromUtf8(info.note) : QString());
    ShowRule(address, known);
}

// Can be called again: the rule fields and the Data page are built only the first time it gets a
// non-null list. The page keeps the list reference and the copy of the symbols it was given at
// that time.
void CDlgBreakPoint::SetRules(BreakPointList* a_pRules, ExprSymbolLookup a_symbols)
{
    m_pRules = a_pRules;
    m_symbols = std::move(a_symbols);
    if (m_pRules != nullptr && m_pRuleFields == nullptr) BuildRuleFields();
    if (m_pRules != nullptr && m_pDataPage == nullptr) {
        m_pDataPage = new CDataBreakPage(*m_pRules, m_symbols, m_notifier, m_pwndTab);
        m_pwndTab->addTab(m_pDataPage, QStringLiteral("Data"));
        connect(m_pwndTab, &QTabWidget::currentChanged, this, &CDlgBreakPoint::OnTabChanged);
    }
    // Fills the new rule fields for the row the caret is already on.
    OnSelChange();
}

// The rule fields of the selected break point, made only for a list that has rules.
void CDlgBreakPoint::BuildRuleFields()
{
    // Placed on the Address page at index 1, between the address and note grid and the list.
    m_pRuleFields = new QWidget(m_pPageLayout->parentWidget());
    m_pEditCondition = new QLineEdit(m_pRuleFields);
    m_pEditCondition->setPlaceholderText(QStringLiteral("A == 0FFH && [1800H] != 0"));
    m_pEditHitCount = new QLineEdit(m_pRuleFields);
    m_pEditHitCount->setPlaceholderText(QStringLiteral("N, %N or >=N"));
    m_pEditLog = new QLineEdit(m_pRuleFields);
    m_pEditLog->setPlaceholderText(QStringLiteral("tick {[1800H]} A={A}"));
    m_pLabelHits = new QLabel(m_pRuleFields);
    m_pbtnResetHits = new QPushButton(QStringLiteral("Reset Hits"), m_pRuleFields);
    m_pbtnResetHits->setAutoDefault(false);
    auto* ruleLayout = new QGridLayout(m_pRuleFields);
    ruleLayout->setContentsMargins(0, 0, 0, 0);
    ruleLayout->addWidget(new QLabel(QStringLiteral("Condition"), m_pRuleFields), 0, 0);
    ruleLayout->addWidget(m_pEditCondition, 0, 1, 1, 3);
    ruleLayout->addWidget(new QLabel(QStringLiteral("Hit Count"), m_pRuleFields), 1, 0);
    ruleLayout->addWidget(m_pEditHitCount, 1, 1);
    ruleLayout->addWidget(m_pLabelHits, 1, 2);
    ruleLayout->addWidget(m_pbtnResetHits, 1, 3);
    ruleLayout->addWidget(new QLabel(QStringLiteral("Log"), m_pRuleFields), 2, 0);
    ruleLayout->addWidget(m_pEditLog, 2, 1, 1, 3);
    m_pPageLayout->insertWidget(1, m_pRuleFields);
    connect(m_pbtnResetHits, &QPushButton::clicked, this, &CDlgBreakPoint::OnResetHits);
}

void CDlgBreakPoint::OnTabChanged(int a_nIndex)
{
    // Index 0 is the Address tab; on any other tab its buttons are hidden and Add stops being the
    // default, so Enter there does not add an address break point.
    const bool addressTab = a_nIndex == 0;
    for (QPushButton* button : {m_pbtnAdd, m_pbtnModify, m_pbtnRemove}) button->setVisible(addressTab);
    m_pbtnAdd->setDefault(addressTab);
}

void CDlgBreakPoint::ShowRule(uint32_t a_nAddress, bool a_bKnown)
{
    // Without SetRules there are no rule fields to fill.
    if (m_pRuleFields == nullptr) return;
    // A break point the engine does not know is shown with no rule.
    const BreakCondition* rule = m_pRules != nullptr && a_bKnown ? m_pRules->Condition(a_nAddress) : nullptr;
    m_pEditCondition->setText(rule ? QString::fromStdString(rule->condition.Text()) : QString());
    m_pEditHitCount->setText(rule ? QString::fromStdString(rule->hits.Text()) : QString());
    m_pEditLog->setText(rule ? QString::fromStdString(rule->log.Text()) : QString());
    const bool shown = m_pRules != nullptr && a_bKnown;
    // The hit count and Reset Hits are offered only for a break point the engine knows.
    m_pLabelHits->setText(shown ? QStringLiteral("Hits: %1").arg(m_pRules->Hits(a_nAddress)) : QString());
    m_pbtnResetHits->setEnabled(shown);
}

bool CDlgBreakPoint::ReadRule(BreakCondition& a_out)
{
    // Without rules, a_out stays default-built and the call succeeds, so Add and Modify go ahead.
    if (m_pRules == nullptr) return true;
    std::string error;
    if (!CompileBreakCondition(m_pEditCondition->text().toStdString(), m_pEditHitCount->text().toStdString(),
                               m_pEditLog->text().toStdString(), m_symbols, a_out, error)) {
        m_notifier.Show(error, "Input Error", NotifyIcon::Warning, NotifyButtons::Ok);
        return false;
    }
    return true;
}

void CDlgBreakPoint::OnResetHits()
{
    const int caret = m_pwndList->currentRow();
    // Row 0 is not a break point, so there is no counter to reset.
    if (m_pRules == nullptr || caret <= 0) return;
    const uint32_t address = RowAddress(m_pwndList->item(caret));
    m_pRules->ResetHits(address);
    // ShowRule reloads all three fields from the stored rule, so any unsaved edits in them are
    // replaced.
    ShowRule(address, true);
}

void CDlgBreakPoint::OnAdd()
{
    const std::string text = m_pEditAddress->text().toStdString();
    // An empty address field does nothing and shows no message.
    if (text.empty()) return;

    int32_t value = 0;
    try {
        // Parsed by suffix as the error message describes; a bad text throws LException.
        value = StrToIntBySuffix(text.c_str(), int32_t(text.size()));
    } catch (const LException&) {
        m_notifier.Show(INPUT_ERROR_TEXT, "Input Error", NotifyIcon::Warning, NotifyButtons::Ok);
        return;
    }

    BreakCondition rule;
    // The rule is compiled before the engine call, so a refused text adds nothing.
    if (!ReadRule(rule)) return;
    const QString note = m_pEditNote->text();
    // noteBytes keeps the UTF-8 bytes that info.note points into alive until AddBreakPoint
    // returns.
    const QByteArray noteBytes = note.toUtf8();
    const BreakPointInfo info =
        MakeInfo(BP_ADDRESS | BP_ENABLED | BP_NOTE, uint32_t(value), noteBytes.constData(), true);
    // The engine refuses an address that already has a break point or is not valid; the dialog and
    // rules then stay unchanged.
    if (SIMIO_CALL(m_pBreakPoints, AddBreakPoint, &info) != BP_S_OK) {
        ShowError(m_notifier, ADD_FAILED_TEXT);
        return;
    }
    if (m_pRules != nullptr) m_pRules->SetCondition(uint32_t(value), std::move(rule));
    // The new row is checked, because it was added enabled, and is not selected; m_bUpdating keeps
    // the caret and fields as they are.
    m_bUpdating = true;
    InsertRow(uint32_t(value), note, true);
    m_bUpdating = false;
}

void CDlgBreakPoint::OnModify()
{
    const int caret = m_pwndList->currentRow();
    if (caret <= 0) return;
    QListWidgetItem* item = m_pwndList->item(caret);
    const uint32_t address = RowAddress(item);

    BreakPointInfo info = MakeInfo(0, 0, nullptr, false);
    // The current record is fetched first, and a failure stops before any rule or note changes.
    if (SIMIO_CALL(m_pBreakPoints, GetBreakPoint, address, &info) != BP_S_OK) {
        Q_ASSERT(false); // the engine and the list change together
        return;
    }
    BreakCondition rule;
    if (!ReadRule(rule)) return;
    // The rule is stored before the note; if the rule text is refused, neither one changes.
    if (m_pRules != nullptr) m_pRules->SetCondition(address, std::move(rule));
    const QString note = m_pEditNote->text();
    const QByteArray noteBytes = note.toUtf8();
    info.size = BREAKPOINT_INFO_SIZE;
    // With only BP_NOTE in the mask, this call leaves the enabled state alone; the check box is
    // applied at exit.
    info.mask = BP_NOTE;
    info.note = noteBytes.constData();
    SIMIO_CALL(m_pBreakPoints, SetBreakPoint, address, &info);

    // The row keeps its place and its check mark; it becomes the selected caret row.
    m_bUpdating = true;
    // Only the text changes; the row keeps its position and its check state.
    item->setText(RowText(address, note));
    item->setSelected(true);
    m_pwndList->setCurrentRow(caret, QItemSelectionModel::Select);
    m_bUpdating = false;
}

void CDlgBreakPoint::OnRemove()
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : m_pwndList->selectedItems()) {
        const int row = m_pwndList->row(item);
        // Row 0 is never removed, even when it is selected.
        if (row > 0) rows.push_back(row);
    }
    // Taking rows from the highest down keeps the lower row numbers valid while earlier rows are
    // removed.
    std::sort(rows.begin(), rows.end(), std::greater<int>());

    m_bUpdating = true;
    for (int row : rows) {
        // The address is read before takeItem removes the row.
        SIMIO_CALL(m_pBreakPoints, RemoveBreakPoint, RowAddress(m_pwndList->item(row)));
        delete m_pwndList->takeItem(row);
    }
    m_bUpdating = false;

    // m_bUpdating blocked OnSelChange during removal, so the fields are cleared and the buttons
    // are recomputed here.
    m_pEditAddress->clear();
    m_pEditNote->clear();
    SetButtons();
}

void CDlgBreakPoint::ApplyCheckBoxes()
{
    // Every break point row writes its check state, whether it changed or not; row 0 is skipped.
    for (int row = m_pwndList->count() - 1; row >= 1; --row) {
        const QListWidgetItem* item = m_pwndList->item(row);
        const uint32_t address = RowAddress(item);
        const BreakPointInfo info = MakeInfo(BP_ENABLED, address, nullptr, item->checkState() == Qt::Checked);
        SIMIO_CALL(m_pBreakPoints, SetBreakPoint, address, &info);
    }
}

void CDlgBreakPoint::OnExit()
{
    // The check boxes are applied before the dialog closes with Accepted.
    ApplyCheckBoxes();
    accept();
}

void CDlgBreakPoint::closeEvent(QCloseEvent* a_event)
{
    // Escape goes through reject() and never gets here.
    ApplyCheckBoxes();
    a_event->accept();
    // After the close is accepted, done(Accepted) makes exec() return the same result as "&Exit".
    done(QDialog::Accepted);
}
