// The value dialog (caption "更改"): a static text naming what changes, a value field, the
// value-text hint, OK and Cancel. Shared by the register and memory edits and the "Time"
// command.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

class CValueDlg : public QDialog {
    Q_OBJECT
public:
    CValueDlg(const QString& a_strName, const QString& a_strValue, QWidget* a_parent = nullptr);
    QString Value() const;
    QLabel* NameLabel() const { return m_pName; }
    QLineEdit* Edit() const { return m_pEdit; }

private:
    QLabel* m_pName = nullptr;
    QLineEdit* m_pEdit = nullptr;
};

// Opens the dialog modally; the typed text on OK, nothing on Cancel.
std::optional<QString> AskValue(QWidget* a_parent, const QString& a_strName, const QString& a_strValue);
