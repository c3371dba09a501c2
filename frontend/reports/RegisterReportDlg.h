// The register check report (caption "Register Check Report") and the register write
// count report (caption "Register write count"): a read-only text field with the report
// text (RegisterReportText.h) and OK. Each is made for one opening, filled from the
// statistics of that moment, and keeps no state of its own.
//
// The main window opens them modally for "&RegisterCheck" and "WriteCount" with
// ShowRegisterCheckReport and ShowWriteCountReport; both may be used while a run is going
// on and then show the running model's counts.
#pragma once

#include <QDialog>

#include <string>

class QDialogButtonBox;
class QPlainTextEdit;
class RegisterStats;

class CRegisterReportDlg : public QDialog {
    Q_OBJECT
public:
    // a_strText's lines end in "\r\n" (or "\n"); each is shown as one line.
    CRegisterReportDlg(const QString& a_strCaption, const std::string& a_strText, QWidget* a_pParent = nullptr);

    // The two reports, filled from a_stats.
    static CRegisterReportDlg* CreateRegisterCheck(const RegisterStats& a_stats, QWidget* a_pParent = nullptr);
    static CRegisterReportDlg* CreateWriteCount(const RegisterStats& a_stats, QWidget* a_pParent = nullptr);

    QPlainTextEdit* TextField() const { return m_pText; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }

private:
    QPlainTextEdit* m_pText = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};

inline const QString REGISTER_CHECK_CAPTION = QStringLiteral("Register Check Report");
inline const QString WRITE_COUNT_CAPTION = QStringLiteral("Register write count");

// "&RegisterCheck" and "WriteCount": the report, modal over a_pParent, until OK.
void ShowRegisterCheckReport(QWidget* a_pParent, const RegisterStats& a_stats);
void ShowWriteCountReport(QWidget* a_pParent, const RegisterStats& a_stats);
