/*
 * One dialog class shows either register report: a read-only text field filled once at
 * construction, plus an OK button. The two factories pick the caption and the text function and
 * pass them the statistics as they stand at that moment. The Show functions run the chosen dialog
 * modally and delete it when it closes.
 */
#include "frontend/reports/RegisterReportDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

#include "frontend/reports/RegisterReportText.h"
#include "frontend/reports/ReportTextField.h"

CRegisterReportDlg::CRegisterReportDlg(const QString& a_strCaption, const std::string& a_strText,
                                       QWidget* a_pParent)
    : QDialog(a_pParent)
{
    setWindowTitle(a_strCaption);
    m_pText = CreateReportTextField(this);
    // Turns the report's "\r\n" line ends into the field's line breaks.
    m_pText->setPlainText(ReportFieldText(a_strText));
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pButtons);
    // Wide enough for the longest line ("I/O register 25H has been written ... time(s).").
    const QFontMetrics metrics(m_pText->font());
    // The sample line combines the register 25H with the largest 32-bit count, 4294967295. It is
    // meant to be the widest line the write count report prints. The extra 120 px covers the
    // margins and the scroll bar; the height is 20 lines plus 80 px for the button row.
    resize(metrics.horizontalAdvance(QStringLiteral("I/O register 25H has been written 4294967295 time(s).")) + 120,
           metrics.lineSpacing() * 20 + 80);
}

CRegisterReportDlg* CRegisterReportDlg::CreateRegisterCheck(const RegisterStats& a_stats, QWidget* a_pParent)
{
    return new CRegisterReportDlg(REGISTER_CHECK_CAPTION, RegisterCheckText(a_stats), a_pParent);
}

CRegisterReportDlg* CRegisterReportDlg::CreateWriteCount(const RegisterStats& a_stats, QWidget* a_pParent)
{
    return new CRegisterReportDlg(WRITE_COUNT_CAPTION, WriteCountText(a_stats), a_pParent);
}

void ShowRegisterCheckReport(QWidget* a_pParent, const RegisterStats& a_stats)
{
    // The dialog lives only for this one modal run and is freed when exec returns.
    std::unique_ptr<CRegisterReportDlg> dialog(CRegisterReportDlg::CreateRegisterCheck(a_stats, a_pParent));
    dialog->exec();
}

void ShowWriteCountReport(QWidget* a_pParent, const RegisterStats& a_stats)
{
    std::unique_ptr<CRegisterReportDlg> dialog(CRegisterReportDlg::CreateWriteCount(a_stats, a_pParent));
    dialog->exec();
}
