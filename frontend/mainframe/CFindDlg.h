// The "Find" dialog: one edit field "Find What:", empty at each opening, and the buttons
// "Find" (the default) and "Cancel".
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindDlg(QWidget* a_parent = nullptr);
    QString Text() const;
    QLineEdit* Edit() const { return m_pEdit; }
    QPushButton* FindButton() const { return m_pFind; }

private:
    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pFind = nullptr;
};

// Opens the dialog modally: the text on "Find", nothing on "Cancel".
std::optional<QString> AskFindText(QWidget* a_parent);
