// The About box: caption "about Tevrin", the program's icon and the version text.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(const QString& a_strText, QWidget* a_parent = nullptr);
    QLabel* TextLabel() const { return m_pText; }
    QLabel* IconLabel() const { return m_pIcon; }

private:
    QLabel* m_pText = nullptr;
    QLabel* m_pIcon = nullptr;
};
