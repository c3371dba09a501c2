// CWatchView: the watch window, a modeless dialog without caption text. An edit field for
// a name, the buttons "Add", "Del" and "edit", and a list with the columns "Name" and
// "Value" (100 pixels each, grid lines, whole rows selected, several at a time).
//
//   Add   the entry for the edit field's text goes to the end of the list
//   Del   every selected entry is removed
//   edit  the entry of the current row, when that row is selected, becomes the one for
//         the edit field's text; without a selected current row nothing happens
//
// The window owns the program's one watch list, so the main window makes it once with
// itself and keeps it until exit. Closing it (close box, Enter, Escape) only hides it.
//
// For the main window:
//   - construct it hidden with the chip and the project loader's symbol table
//     (ProjectLoader::Symbols(): the same object is emptied and refilled on each load, so
//     the reference stays valid);
//   - RedrawList() in RefreshAllViews: the values are read from chip memory again;
//   - UpdateWatchAddresses() after the symbol file was read again (IProjectViews::
//     WatchSymbolsChanged); loading another project alone leaves the entries as they are;
//   - visibilityChanged(bool) keeps the "&Watch" command's check mark right when the
//     window hides itself;
//   - the window rectangle is the main window's to save and restore; entries are not
//     saved;
//   - SetBreakPoints with the machine's break point list: the list's context menu then
//     offers "Break on Write" and "Break on Read", a watchpoint on the entry's byte.
#pragma once

#include <QDialog>

#include "frontend/watch/WatchList.h"

class BreakPointList;
class Chip;
class QMenu;
class SymbolTool;
class QLineEdit;
class QPushButton;
class QTableView;
class WatchTableModel;
struct ViewState;

class CWatchView : public QDialog {
    Q_OBJECT
public:
    CWatchView(const Chip& a_chip, const SymbolTool& a_symbols, QWidget* a_parent = nullptr);

    // The values may have changed (a step, stop, reset or load): repaint them.
    void RedrawList();
    // While a run goes with live update: the copy of the machine to show (null: the chip).
    void ShowLiveState(const ViewState* a_pState);
    // Look every entry's name up again in the symbol table and repaint.
    void UpdateWatchAddresses();

    const WatchList& Watches() const { return m_lsWatch; }

    // Where "Break on Write" and "Break on Read" put their watchpoints (null: no such items).
    void SetBreakPoints(BreakPointList* a_pBreakPoints) { m_pBreakPoints = a_pBreakPoints; }
    // The list's context menu for a row (-1: none), as a right click shows it; it deletes
    // itself once closed.
    QMenu* MakeContextMenu(int a_nRow);

    // The controls, for the main window's tests and this window's own.
    QLineEdit* NameEdit() const { return m_pEditName; }
    QPushButton* AddButton() const { return m_pbtnAdd; }
    QPushButton* DelButton() const { return m_pbtnDel; }
    QPushButton* EditButton() const { return m_pbtnEdit; }
    QTableView* ListView() const { return m_pwndList; }

signals:
    // The window was shown (true) or hidden (false) by the program or the user.
    void visibilityChanged(bool a_bVisible);

protected:
    void keyPressEvent(QKeyEvent* a_event) override;
    void showEvent(QShowEvent* a_event) override;
    void hideEvent(QHideEvent* a_event) override;

private:
    void OnAdd();
    void OnDel();
    void OnEdit();
    void OnContextMenu(const QPoint& a_pos);

    WatchList m_lsWatch;
    WatchTableModel* m_pModel = nullptr;
    QLineEdit* m_pEditName = nullptr;
    QPushButton* m_pbtnAdd = nullptr;
    QPushButton* m_pbtnDel = nullptr;
    QPushButton* m_pbtnEdit = nullptr;
    QTableView* m_pwndList = nullptr;
    BreakPointList* m_pBreakPoints = nullptr;
};
