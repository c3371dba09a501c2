// ListingModel: the items of the listing view, built on demand from the listing reader's
// lines (the model keeps no copy of the text).
//
// One item per listing line, plus the program counter's line while PC is not on a line of
// its own: item i is listing line i up to the located line; the PC line follows it and
// further items are listing line i - 1. Texts show tabs as four spaces; the PC line is the
// disassembly of the instruction at PC. The PC's item is black on red, and every item with
// an address whose break point is set and enabled carries the break point mark.
//
// With cycle counts (SetCycleCounts) every item begins with a column of CYCLE_COLUMN_WIDTH
// characters and a blank: the cycles the profile counted at the item's address,
// right-aligned, on the first of the lines that share an address; blank elsewhere.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QPixmap>

#include <cstdint>
#include <string>

#include "frontend/listing/BreakPointTable.h"

class BreakPointList;
class Chip;
class CycleProfile;
class ListFileRead;
struct ListLine;

class ListingModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int ITEM_WIDTH = 1000; // the one column, in pixels

    ListingModel(const Chip& a_chip, IBreakPointList* a_pifBreakPoint, int a_nItemHeight,
                 QObject* a_parent = nullptr);

    // New lines (null: none): the model is reset, with no PC line located.
    void SetLines(const ListFileRead* a_plsRead);
    // Locates a_pc (PcLocation.h) and inserts or removes the PC line as needed.
    void LocatePc(uint16_t a_pc);

    int LineCount() const;
    int PcLine() const { return m_nPcLine; }
    bool IsPcLineInserted() const { return m_bPcLineInserted; }
    // The item shown in red, -1 when none.
    int PcItem() const { return m_bPcLineInserted ? m_nPcLine + 1 : m_nPcLine; }
    // The listing line of an item, -1 for the PC line or an item out of range.
    int LineOfItem(int a_nItem) const;
    int ItemOfLine(int a_nLine) const;
    // A listing line's address (-1 when it has none), raw text (tabs kept), and whether
    // it contains a_pattern exactly; lines out of range have no address and no text.
    int32_t LineAddress(int a_nLine) const;
    std::string LineText(int a_nLine) const;
    bool LineContains(int a_nLine, const QByteArray& a_pattern) const;
    // The break points' conditions, for the mark of a conditional one (null: none).
    void SetRules(const BreakPointList* a_pRules) { m_pRules = a_pRules; }
    // Asks the view to show the items again (break points changed).
    void RefreshItems();
    // The counts the cycle column shows (null: no column). They are read whenever an
    // item is drawn: give a copy nobody writes meanwhile.
    void SetCycleCounts(const CycleProfile* a_pCounts);
    static constexpr int CYCLE_COLUMN_WIDTH = 10;

    int rowCount(const QModelIndex& a_parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& a_index, int a_nRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& a_index) const override;

private:
    // The line, or null when out of range of what the reader now holds.
    const ListLine* Line(int a_nLine) const;
    QString ItemText(int a_nItem) const;
    QString CycleColumn(int a_nItem) const;
    bool ItemHasMark(int a_nItem) const;
    bool ItemHasCondition(int a_nItem) const;

    const Chip& m_chip;
    BreakPointTable m_breakPoints;
    const ListFileRead* m_plsRead = nullptr;
    int m_nLineCount = 0; // the lines the item count was set from
    int m_nPcLine = -1;
    bool m_bPcLineInserted = false;
    uint16_t m_nPcAddress = 0; // the PC the last LocatePc located
    int m_nTabSpaces = 4; // spaces shown for a tab (not aligned to tab stops)
    int m_nItemHeight;
    QPixmap m_imgBlank;
    QPixmap m_imgBreakPoint;
    QPixmap m_imgCondition;
    const BreakPointList* m_pRules = nullptr;
    const CycleProfile* m_pCycleCounts = nullptr;
};
