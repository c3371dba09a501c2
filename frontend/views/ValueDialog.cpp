/*
 * Builds the modal value dialog on a grid, with the name label and the field on the first row and
 * the hint and buttons spanning both columns below; AskValue returns the raw text on OK and leaves
 * parsing to its caller, so the dialog itself refuses no text.
 */
#include "frontend/views/ValueDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "frontend/views/ValueInput.h"

CValueDlg::CValueDlg(const QString& a_strName, const QString& a_strValue, QWidget* a_parent) : QDialog(a_parent)
{
    setWindowTitle(QStringLiteral("更改"));
    m_pName = new QLabel(a_strName, this);
    m_pEdit = new QLineEdit(a_strValue, this);
    auto* hint = new QLabel(QString::fromLatin1(VALUE_TEXT_HINT), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pName, 0, 0);
    layout->addWidget(m_pEdit, 0, 1);
    layout->addWidget(hint, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);

    // Focus plus a full selection lets the first keystroke replace the value shown.
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

QString CValueDlg::Value() const
{
    return m_pEdit->text();
}

std::optional<QString> AskValue(QWidget* a_parent, const QString& a_strName, const QString& a_strValue)
{
    CValueDlg dlg(a_strName, a_strValue, a_parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Value();
}
