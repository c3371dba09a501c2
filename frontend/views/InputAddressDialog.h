// The "Input Address" dialog: an address field (at most 10 characters) opened with the
// current value as "%04XH", the value-text hint, OK and Cancel. A text StrToIntBySuffix
// refuses shows "Please input a Dec, Hex(H) or Oct(O) data." (caption "Error", warning)
// and the dialog opens again with the typed text.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class INotifier;
class QLineEdit;

class CInputAddressDlg : public QDialog {
    Q_OBJECT
public:
    CInputAddressDlg(const QString& a_strText, QWidget* a_parent = nullptr);
    QString Text() const;
    QLineEdit* Edit() const { return m_pEdit; }

private:
    QLineEdit* m_pEdit = nullptr;
};

// The whole exchange: the value, or nothing on Cancel.
std::optional<uint32_t> AskAddress(QWidget* a_parent, uint32_t a_nInitial, INotifier& a_notifier);
