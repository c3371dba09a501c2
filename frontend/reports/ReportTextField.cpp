/*
 * Creates the shared read-only report field and converts report text for it. The text is decoded
 * as UTF-8 and each "\r\n" is collapsed to one line break.
 */
#include "frontend/reports/ReportTextField.h"

#include <QPlainTextEdit>

QPlainTextEdit* CreateReportTextField(QWidget* a_pParent)
{
    auto* field = new QPlainTextEdit(a_pParent);
    field->setReadOnly(true);
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return field;
}

QString ReportFieldText(const std::string& a_strText)
{
    QString text = QString::fromUtf8(a_strText.data(), qsizetype(a_strText.size()));
    // Without this, each "\r\n" could appear as two breaks or show a stray character.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
