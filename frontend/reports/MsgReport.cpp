/*
 * Builds the project load report dialog over the caller's MessageList. MessageReportText turns the
 * entries into "\r\n"-ended lines under a filter, and ReportFieldText converts them for the
 * read-only field. CMsgReport connects its radio buttons to SetFilter, which stores the filter,
 * checks the matching button and refills the field through Fill. Fill reads the list again on
 * every call, so entries logged while the dialog is open show up on the next refill. The dialog
 * keeps only a pointer to the list, so the list must outlive it.
 */
#include "frontend/reports/MsgReport.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

#include "frontend/reports/ReportTextField.h"

namespace {

// Level 0 is information, and every other level counts as a problem, including levels nobody uses,
// such as 5.
bool IsProblem(const MessageEntry& a_entry)
{
    return a_entry.level != 0;
}

} // namespace

// Delegates to the list's own AnyProblem and does not call IsProblem.
bool LoadReportWanted(const MessageList& a_list)
{
    return a_list.AnyProblem();
}

// Only MSG_FILTER_ERROR drops entries, and any other value keeps them all. Example: levels
// {0,2,0,1} under Error give the second and fourth texts, each followed by "\r\n". An empty vector
// gives "".
std::string MessageReportText(const std::vector<MessageEntry>& a_entries, int a_nFilter)
{
    std::string text;
    for (const MessageEntry& entry : a_entries) {
        if (a_nFilter == MSG_FILTER_ERROR && !IsProblem(entry)) continue;
        text += entry.text;
        text += "\r\n";
    }
    return text;
}

// Stores the list's address, not a copy, so Clear empties the caller's list.
CMsgReport::CMsgReport(MessageList& a_list, int a_nFilter, QWidget* a_pParent)
    : QDialog(a_pParent), m_pvtMsgInfo(&a_list)
{
    setWindowTitle(QStringLiteral("ProjectLoadReport"));
    m_pText = CreateReportTextField(this);
    m_pAll = new QRadioButton(QStringLiteral("All"), this);
    m_pError = new QRadioButton(QStringLiteral("Error"), this);
    m_pClear = new QPushButton(QStringLiteral("Clear"), this);
    // Without this, Clear could become the default button while it has focus, and Enter would then
    // empty the list.
    m_pClear->setAutoDefault(false);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setDefault(true);

    connect(m_pAll, &QRadioButton::clicked, this, [this] { SetFilter(MSG_FILTER_ALL); });
    connect(m_pError, &QRadioButton::clicked, this, [this] { SetFilter(MSG_FILTER_ERROR); });
    connect(m_pClear, &QPushButton::clicked, this, &CMsgReport::ClearMessages);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pAll);
    buttons->addWidget(m_pError);
    buttons->addStretch(1);
    buttons->addWidget(m_pClear);
    buttons->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText, 1);
    layout->addLayout(buttons);
    const QFontMetrics metrics(m_pText->font());
    // Sizes the dialog for about 72 average characters plus 40 px of margin, and 16 lines plus 80
    // px for the buttons and frame.
    resize(metrics.averageCharWidth() * 72 + 40, metrics.lineSpacing() * 16 + 80);

    // Runs last because it checks a radio button and fills the field, so both must already exist.
    SetFilter(a_nFilter);
}

void CMsgReport::SetFilter(int a_nFilter)
{
    // Any value other than MSG_FILTER_ERROR becomes MSG_FILTER_ALL; for example, 7 selects "All".
    m_nFilter = a_nFilter == MSG_FILTER_ERROR ? MSG_FILTER_ERROR : MSG_FILTER_ALL;
    (m_nFilter == MSG_FILTER_ERROR ? m_pError : m_pAll)->setChecked(true);
    Fill();
}

void CMsgReport::ClearMessages()
{
    // The field is cleared directly, and later refills also come out empty because the list itself
    // was emptied.
    m_pvtMsgInfo->Clear();
    m_pText->clear();
}

void CMsgReport::Fill()
{
    m_pText->setPlainText(ReportFieldText(MessageReportText(m_pvtMsgInfo->Entries(), m_nFilter)));
}

void ShowProjectLoadReport(QWidget* a_pParent, MessageList& a_list, int a_nFilter)
{
    // The unique_ptr deletes the dialog as soon as exec returns, even though a_pParent would also
    // own it.
    std::unique_ptr<CMsgReport> dialog(new CMsgReport(a_list, a_nFilter, a_pParent));
    dialog->exec();
}
