// CDlgBreakPoint: the "BreakPoint" dialog. It lists every address break point of the
// break point list and lets the user add one by address with a note, change the note of
// one, remove several at once and switch each on or off with its check box.
//
// Rows of the check list: row 0 is always empty, the place for a new break point; every
// other row is one break point, "[%04XH]   note", newest at the top (row 1), with the
// address as its hidden value and its check box showing whether it is enabled. The list
// starts from the engine's current set, so changes made elsewhere (the listing's context
// menu) show here.
//
// Add, Modify and Remove change the engine at once; the check boxes are written back
// only when the dialog closes with "&Exit" or the close box. Escape closes without them.
//
// With the break point list's rules (SetRules) the selected row also shows its
// "Condition", "Hit Count" and "Log" fields and its hit counter ("Reset Hits" sets it to
// 0); Add and Modify take them as they take the note. A text the expression language
// refuses is shown with its position and reason, and nothing is added or changed.
//
// With the rules the dialog also has a second tab, "Data", for the watchpoints of the same
// list (CDataBreakPage). It has buttons of its own: while it shows, the "Address" tab's
// "&Add", "&Modify" and "&Remove" are hidden.
//
// For the main window: construct it with g_ifBreakPoint and the message boxes, exec() it,
// then repaint the listing (its break point marks may have changed).
#pragma once

#include <QDialog>

#include <cstdint>

#include "debug/Expression.h"
#include "simio/SimIO.h"

class BreakPointList;
class CDataBreakPage;
struct BreakCondition;
class QLabel;
class INotifier;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

class CDlgBreakPoint : public QDialog {
    Q_OBJECT
public:
    CDlgBreakPoint(IBreakPointList* a_pBreakPoints, INotifier& a_notifier, QWidget* a_parent = nullptr);

    // The controls, for tests.
    QTabWidget* Tabs() const { return m_pwndTab; }
    QLineEdit* AddressEdit() const { return m_pEditAddress; }
    QLineEdit* NoteEdit() const { return m_pEditNote; }
    QListWidget* List() const { return m_pwndList; }
    QPushButton* AddButton() const { return m_pbtnAdd; }
    QPushButton* ModifyButton() const { return m_pbtnModify; }
    QPushButton* RemoveButton() const { return m_pbtnRemove; }
    QPushButton* ExitButton() const { return m_pbtnExit; }
    QLineEdit* ConditionEdit() const { return m_pEditCondition; }
    QLineEdit* HitCountEdit() const { return m_pEditHitCount; }
    QLineEdit* LogEdit() const { return m_pEditLog; }
    QLabel* HitsLabel() const { return m_pLabelHits; }
    QPushButton* ResetHitsButton() const { return m_pbtnResetHits; }
    // The "Data" tab; null without rules.
    CDataBreakPage* DataPage() const { return m_pDataPage; }

    // The conditions, hit counts and log points of the list, with the map's symbols for
    // their expressions. Without it the dialog has no such fields.
    void SetRules(BreakPointList* a_pRules, ExprSymbolLookup a_symbols);

    // The text of a break point's row.
    static QString RowText(uint32_t a_nAddress, const QString& a_strNote);

protected:
    // The close box applies the check boxes like "&Exit".
    void closeEvent(QCloseEvent* a_event) override;

private:
    void FillList();
    // A break point row at row 1.
    void InsertRow(uint32_t a_nAddress, const QString& a_strNote, bool a_bChecked);
    void SetButtons();
    void OnSelChange();
    void OnAdd();
    void OnModify();
    void OnRemove();
    void OnExit();
    void ApplyCheckBoxes();
    // The rule fields of the caret's break point (empty for row 0).
    void ShowRule(uint32_t a_nAddress, bool a_bKnown);
    // Compiles the rule fields; false (after the message) when one is refused.
    bool ReadRule(BreakCondition& a_out);
    void OnResetHits();
    void BuildRuleFields();
    void OnTabChanged(int a_nIndex);
    static uint32_t RowAddress(const QListWidgetItem* a_pItem);

    IBreakPointList* m_pBreakPoints;
    INotifier& m_notifier;
    // Set while the dialog itself changes the list, so that no selection change reacts.
    bool m_bUpdating = false;

    QTabWidget* m_pwndTab = nullptr;
    QLineEdit* m_pEditAddress = nullptr;
    QLineEdit* m_pEditNote = nullptr;
    QListWidget* m_pwndList = nullptr;
    QPushButton* m_pbtnAdd = nullptr;
    QPushButton* m_pbtnModify = nullptr;
    QPushButton* m_pbtnRemove = nullptr;
    QPushButton* m_pbtnExit = nullptr;

    BreakPointList* m_pRules = nullptr;
    ExprSymbolLookup m_symbols;
    QVBoxLayout* m_pPageLayout = nullptr;
    QWidget* m_pRuleFields = nullptr;
    QLineEdit* m_pEditCondition = nullptr;
    QLineEdit* m_pEditHitCount = nullptr;
    QLineEdit* m_pEditLog = nullptr;
    QLabel* m_pLabelHits = nullptr;
    QPushButton* m_pbtnResetHits = nullptr;
    CDataBreakPage* m_pDataPage = nullptr;
};
