/*
 * Builds a modal find prompt: a labelled edit field beside a column with a default "Find" button
 * that accepts and a "Cancel" button that rejects. AskFindText makes a fresh dialog on the stack,
 * runs it, and returns the edit's text only when the dialog was accepted.
 */
#include "frontend/mainframe/CFindDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFindDlg::CFindDlg(QWidget* a_parent) : QDialog(a_parent)
{
    setWindowTitle(QStringLiteral("Find"));
    auto* label = new QLabel(QStringLiteral("Find What:"), this);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setMinimumWidth(220);
    label->setBuddy(m_pEdit);

    m_pFind = new QPushButton(QStringLiteral("Find"), this);
    // As the default button, Enter in the edit field presses "Find" and accepts.
    m_pFind->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_pFind, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_pEdit, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pFind);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);
    // Keeps the label and edit at the top while the button column's stretch takes the extra
    // height.
    layout->setAlignment(row, Qt::AlignTop);
}

QString CFindDlg::Text() const
{
    return m_pEdit->text();
}

std::optional<QString> AskFindText(QWidget* a_parent)
{
    CFindDlg dialog(a_parent);
    // Cancel, Escape or closing the window all reject, giving nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted empty field still yields a value: an empty string, not nullopt.
    return dialog.Text();
}
