/*
 * Builds the address dialog and runs the ask-until-valid loop: AskAddress shows the current
 * address in hexadecimal, reads the typed text through ParseValueText, and on a refusal warns
 * through the notifier and opens a fresh dialog filled with what was typed, until a value is read
 * or the user cancels.
 */
#include "frontend/views/InputAddressDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "frontend/views/ValueInput.h"
#include "utility/INotifier.h"

namespace {

constexpr int ADDRESS_MAX_LENGTH = 10;
constexpr char REFUSED_TEXT[] = "Please input a Dec, Hex(H) or Oct(O) data.";

} // namespace

CInputAddressDlg::CInputAddressDlg(const QString& a_strText, QWidget* a_parent) : QDialog(a_parent)
{
    setWindowTitle(QStringLiteral("Input Address"));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("address"));
    m_pEdit->setAccessibleName(QStringLiteral("address"));
    m_pEdit->setMaxLength(ADDRESS_MAX_LENGTH);
    m_pEdit->setText(a_strText);
    auto* hint = new QLabel(QString::fromLatin1(VALUE_TEXT_HINT), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

QString CInputAddressDlg::Text() const
{
    return m_pEdit->text();
}

std::optional<uint32_t> AskAddress(QWidget* a_parent, uint32_t a_nInitial, INotifier& a_notifier)
{
    // At least four hex digits: 12H shows as 0012H, while 12345H keeps all five.
    QString text = QString::asprintf("%04XH", unsigned(a_nInitial));
    for (;;) {
        CInputAddressDlg dlg(text, a_parent);
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        text = dlg.Text();
        // A negative reading is cast to uint32_t, so -1 gives FFFFFFFFH.
        if (const std::optional<int32_t> value = ParseValueText(text)) return uint32_t(*value);
        ShowError(a_notifier, REFUSED_TEXT);
    }
}
