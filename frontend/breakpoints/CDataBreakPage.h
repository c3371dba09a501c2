// CDataBreakPage: the "Data" tab of the "BreakPoint" dialog, the watchpoints of the break
// point list (cpu/Watchpoint.h).
//
// Fields: "Address", "To" (empty: one byte), "Bank" (empty: any bank), the kind ("Read",
// "Write", "Access") and "Condition" (an expression in which "value" is the byte read or
// written). The list shows one watchpoint a row in its text form ("1800H:180FH:w:value ==
// 0"), its check box whether it is enabled. "Add" appends the fields as a new watchpoint,
// "Modify" makes the selected one what the fields say, "Remove" removes the selected ones;
// a check box takes effect at once. Every change goes to the break point list at once, so
// it reaches a run within a slice. A text that is refused is shown ("Input Error") with
// the field and the reason, and nothing changes.
#pragma once

#include <QWidget>

#include "debug/Expression.h"

class BreakPointList;
class INotifier;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Watchpoint;

class CDataBreakPage : public QWidget {
    Q_OBJECT
public:
    CDataBreakPage(BreakPointList& a_list, ExprSymbolLookup a_symbols, INotifier& a_notifier,
                   QWidget* a_parent = nullptr);

    // The controls, for tests.
    QLineEdit* AddressEdit() const { return m_pEditAddress; }
    QLineEdit* ToEdit() const { return m_pEditTo; }
    QLineEdit* BankEdit() const { return m_pEditBank; }
    QComboBox* KindBox() const { return m_pComboKind; }
    QLineEdit* ConditionEdit() const { return m_pEditCondition; }
    QListWidget* List() const { return m_pwndList; }
    QPushButton* AddButton() const { return m_pbtnAdd; }
    QPushButton* ModifyButton() const { return m_pbtnModify; }
    QPushButton* RemoveButton() const { return m_pbtnRemove; }

    // The list again from the break point list (changes made elsewhere).
    void FillList();

private:
    void OnSelChange();
    void OnAdd();
    void OnModify();
    void OnRemove();
    void OnItemChanged();
    // The fields as a watchpoint; false (after the message) when one is refused.
    bool ReadFields(Watchpoint& a_out);
    void SetButtons();

    BreakPointList& m_list;
    ExprSymbolLookup m_symbols;
    INotifier& m_notifier;
    bool m_bUpdating = false;

    QLineEdit* m_pEditAddress = nullptr;
    QLineEdit* m_pEditTo = nullptr;
    QLineEdit* m_pEditBank = nullptr;
    QComboBox* m_pComboKind = nullptr;
    QLineEdit* m_pEditCondition = nullptr;
    QListWidget* m_pwndList = nullptr;
    QPushButton* m_pbtnAdd = nullptr;
    QPushButton* m_pbtnModify = nullptr;
    QPushButton* m_pbtnRemove = nullptr;
};
