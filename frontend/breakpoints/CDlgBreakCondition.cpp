/*
 * Edits the condition, hit count and log message of the break point at one address, and shows and
 * resets its hit counter. The constructor fills the fields from the address's current rule, if
 * there is one. accept compiles all three texts together and, only if they are accepted, makes
 * sure an enabled break point exists, stores the rule and closes the dialog. Reset Hits acts at
 * once, so Cancel does not undo it.
 */
#include "frontend/breakpoints/CDlgBreakCondition.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cpu/BreakPointList.h"
#include "debug/BreakCondition.h"
#include "utility/INotifier.h"

CDlgBreakCondition::CDlgBreakCondition(BreakPointList& a_list, uint16_t a_nAddress, ExprSymbolLookup a_symbols,
                                       INotifier& a_notifier, QWidget* a_parent)
    : QDialog(a_parent), m_list(a_list), m_nAddress(a_nAddress), m_symbols(std::move(a_symbols)),
      m_notifier(a_notifier), m_pEditCondition(new QLineEdit(this)), m_pEditHitCount(new QLineEdit(this)),
      m_pEditLog(new QLineEdit(this)), m_pLabelHits(new QLabel(this))
{
    // For address 0x1800 the title is "Break Point Condition [1800H]".
    setWindowTitle(QString::asprintf("Break Point Condition [%04XH]", unsigned(a_nAddress)));
    m_pEditHitCount->setPlaceholderText(QStringLiteral("N, %N or >=N"));
    auto* reset = new QPushButton(QStringLiteral("Reset Hits"), this);
    // Not auto-default, so Enter in a field presses OK rather than resetting the counter.
    reset->setAutoDefault(false);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Condition"), m_pEditCondition);
    form->addRow(QStringLiteral("Hit Count"), m_pEditHitCount);
    form->addRow(QStringLiteral("Log"), m_pEditLog);
    form->addRow(m_pLabelHits, reset);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBreakCondition::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgBreakCondition::reject);

    // An address with no rule leaves all three fields empty.
    if (const BreakCondition* rule = m_list.Condition(a_nAddress)) {
        m_pEditCondition->setText(QString::fromStdString(rule->condition.Text()));
        m_pEditHitCount->setText(QString::fromStdString(rule->hits.Text()));
        m_pEditLog->setText(QString::fromStdString(rule->log.Text()));
    }
    // The same lambda fills the label when the dialog opens and again after each reset.
    auto showHits = [this] { m_pLabelHits->setText(QStringLiteral("Hits: %1").arg(m_list.Hits(m_nAddress))); };
    showHits();
    connect(reset, &QPushButton::clicked, this, [this, showHits] {
        m_list.ResetHits(m_nAddress);
        showHits();
    });
    m_pEditCondition->setFocus();
}

void CDlgBreakCondition::accept()
{
    BreakCondition rule;
    std::string error;
    if (!CompileBreakCondition(m_pEditCondition->text().toStdString(), m_pEditHitCount->text().toStdString(),
                               m_pEditLog->text().toStdString(), m_symbols, rule, error)) {
        m_notifier.Show(error, "Input Error", NotifyIcon::Warning, NotifyButtons::Ok);
        return;
    }
    // A condition on an address with no break point first adds an enabled break point there, with
    // its size set to sizeof the record.
    if (m_list.IsBreakPoint(m_nAddress) != BP_S_OK) {
        BreakPointInfo info{};
        info.size = sizeof info;
        info.mask = BP_ADDRESS | BP_ENABLED;
        info.address = m_nAddress;
        info.enabled = 1;
        m_list.AddBreakPoint(&info);
    }
    // Stored only after the break point exists and the texts have compiled; a refused text returns
    // earlier and leaves the list untouched.
    m_list.SetCondition(m_nAddress, std::move(rule));
    QDialog::accept();
}
