// CDlgBreakCondition: "Edit Break Point Condition..." of a listing line: the condition,
// hit count and log message of the break point at one address, with its hit counter.
// OK applies them (adding an enabled break point when the address has none); a text the
// expression language refuses is shown with its position and reason, and the dialog
// stays open.
#pragma once

#include <QDialog>

#include <cstdint>

#include "debug/Expression.h"

class BreakPointList;
class INotifier;
class QLabel;
class QLineEdit;

class CDlgBreakCondition : public QDialog {
    Q_OBJECT
public:
    CDlgBreakCondition(BreakPointList& a_list, uint16_t a_nAddress, ExprSymbolLookup a_symbols,
                       INotifier& a_notifier, QWidget* a_parent = nullptr);

    QLineEdit* ConditionEdit() const { return m_pEditCondition; }
    QLineEdit* HitCountEdit() const { return m_pEditHitCount; }
    QLineEdit* LogEdit() const { return m_pEditLog; }
    QLabel* HitsLabel() const { return m_pLabelHits; }

    void accept() override;

private:
    BreakPointList& m_list;
    uint16_t m_nAddress;
    ExprSymbolLookup m_symbols;
    INotifier& m_notifier;
    QLineEdit* m_pEditCondition;
    QLineEdit* m_pEditHitCount;
    QLineEdit* m_pEditLog;
    QLabel* m_pLabelHits;
};
