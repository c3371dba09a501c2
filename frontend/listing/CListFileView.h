// CListFileView: the listing face of the listing pane. A list of one 1000-pixel column
// without header over ListingModel: single selection that stays shown without focus, the
// program counter's item in red, break point marks beside their lines.
//
// The right mouse button on a line that has an address offers "Add Break point" or
// "Remove Break point" for that address; the PC line inserted by the model and lines
// without address have no menu. A new break point's note is the line's raw text (tabs
// kept), cut to 123 characters followed by "..." when it is longer.
#pragma once

#include <QByteArray>
#include <QListView>

#include <cstdint>

#include "frontend/listing/BreakPointTable.h"

class Machine;
class ListFileRead;
class ListingModel;
struct FixedFont;

class CListFileView : public QListView {
    Q_OBJECT
public:
    static constexpr int NOTE_LENGTH = 123; // characters of the line kept in a note

    CListFileView(Machine& a_machine, const FixedFont& a_font, QWidget* a_parent = nullptr);

    // Empties the list and sets its item count to a_plsRead's lines (null: none).
    void SetLines(const ListFileRead* a_plsRead);
    // Marks the program counter's line (ListingModel).
    void LocatePc(uint16_t a_pc);
    // Scrolls the PC's red item into view about a third from the top, unless it is
    // already well inside the view (PcContext.h); nothing without a located line.
    void BringPcIntoView();
    // The first listing line from a_nStart on whose raw text contains a_pattern; it is
    // brought into view and made the selected and current item. -1 (nothing changed)
    // when no line from a_nStart on contains it.
    int FindFrom(const QByteArray& a_pattern, int a_nStart);

    ListingModel* Model() const { return m_pModel; }
    int PcLine() const;
    bool IsPcLineInserted() const;
    // The listing line of the last right-click that opened the menu, -1 before any.
    int LastHitLine() const { return m_itLastHitItem; }

    // The menu's commands on the last hit line (CommandIds.h 107 and 108).
    void OnCommand(int a_nCommand);
    // Brings the first line with a_nAddress into view and selects it; false without one.
    bool ShowAddress(uint16_t a_nAddress);
    // Ctrl+F9 on the selected line: adds or removes its break point.
    void ToggleSelectedLine();

    // Off while the firmware runs: the keys typed then are the firmware's (the keyboard
    // device reads them), so the list neither moves its selection nor searches with them.
    void SetKeyNavigation(bool a_bOn) { m_bKeyNavigation = a_bOn; }
    bool KeyNavigation() const { return m_bKeyNavigation; }
    void keyboardSearch(const QString& a_search) override;

signals:
    // "Run to Cursor" (Ctrl+F10) and "Edit Break Point Condition..." on a line's address.
    void runToRequested(uint16_t a_nAddress);
    void editConditionRequested(uint16_t a_nAddress);

protected:
    void contextMenuEvent(QContextMenuEvent* a_event) override;
    void keyPressEvent(QKeyEvent* a_event) override;

private:
    // The address of the selected line, -1 when it has none.
    int32_t SelectedAddress() const;

    BreakPointTable m_breakPoints;
    ListingModel* m_pModel;
    int m_itLastHitItem = -1;
    bool m_bKeyNavigation = true;
};
