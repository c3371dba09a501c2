/*
 * A flat list model that turns the lines held by ListFileRead into view rows. When LocatePcLine
 * reports that the PC has no listing line of its own, one extra row is inserted below the PC's
 * line. Rows and lines differ by one past that row, and LineOfItem and ItemOfLine map between
 * them. The inserted row maps to line -1 and shows the instruction disassembled from chip memory
 * at the PC. Marks and cycle counts are looked up by address in data(), so RefreshItems must
 * follow any change to them.
 */
#include "frontend/listing/ListingModel.h"

#include "cpu/BreakPointList.h"

#include <QBrush>
#include <QColor>
#include <QSize>

#include <algorithm>

#include "chip/Chip.h"
#include "cpu/Disassembler.h"
#include "debug/CycleProfile.h"
#include "frontend/listing/ListingImages.h"
#include "frontend/listing/PcLocation.h"
#include "project/ListFileRead.h"

ListingModel::ListingModel(const Chip& a_chip, IBreakPointList* a_pifBreakPoint, int a_nItemHeight,
                           QObject* a_parent)
    : QAbstractListModel(a_parent),
      m_chip(a_chip),
      m_breakPoints(a_pifBreakPoint),
      m_nItemHeight(a_nItemHeight),
      m_imgBlank(MakeListingImage(LISTING_IMAGE_BLANK)),
      m_imgBreakPoint(MakeListingImage(LISTING_IMAGE_BREAKPOINT)),
      m_imgCondition(MakeListingImage(LISTING_IMAGE_CONDITION))
{
}

// A reset drops all rows and any inserted PC row at once, so the view discards its indexes and
// selection.
void ListingModel::SetLines(const ListFileRead* a_plsRead)
{
    beginResetModel();
    m_plsRead = a_plsRead;
    m_nLineCount = a_plsRead != nullptr ? static_cast<int>(a_plsRead->Count()) : 0;
    m_nPcLine = -1;
    m_bPcLineInserted = false;
    endResetModel();
}

void ListingModel::LocatePc(uint16_t a_pc)
{
    const int count = LineCount();
    // With no lines, a null start and a zero count are passed.
    const PcLocation located = LocatePcLine(count > 0 ? m_plsRead->Begin() : nullptr, size_t(count), a_pc);

    // The PC line leaves its old place before it takes its new one, so that the view's
    // selection and scroll position follow the listing lines.
    if (m_bPcLineInserted && !(located.inserted && located.line == m_nPcLine)) {
        // The inserted row sits just below the old PC line, so it is removed at m_nPcLine + 1
        // before m_nPcLine changes.
        beginRemoveRows(QModelIndex(), m_nPcLine + 1, m_nPcLine + 1);
        m_bPcLineInserted = false;
        endRemoveRows();
    }
    // If the PC stays at an inserted spot on the same line, the existing row is kept: nothing is
    // removed and nothing is inserted.
    const bool insert = located.inserted && !m_bPcLineInserted;
    m_nPcLine = located.line;
    // The address is kept for the inserted row's disassembly, mark and cycle lookups.
    m_nPcAddress = a_pc;
    if (insert) {
        beginInsertRows(QModelIndex(), m_nPcLine + 1, m_nPcLine + 1);
        m_bPcLineInserted = true;
        endInsertRows();
    }
    RefreshItems(); // the red item and the PC line's text may have changed
}

int ListingModel::LineCount() const
{
    if (m_plsRead == nullptr) return 0;
    // The reader may have been read again before the view heard of it: never reach past
    // what it holds now.
    return std::min(m_nLineCount, static_cast<int>(m_plsRead->Count()));
}

const ListLine* ListingModel::Line(int a_nLine) const
{
    if (a_nLine < 0 || a_nLine >= LineCount()) return nullptr;
    return m_plsRead->Begin() + a_nLine;
}

int ListingModel::LineOfItem(int a_nItem) const
{
    if (a_nItem < 0 || a_nItem >= rowCount()) return -1;
    if (!m_bPcLineInserted || a_nItem <= m_nPcLine) return a_nItem;
    if (a_nItem == m_nPcLine + 1) return -1;
    return a_nItem - 1;
}

int ListingModel::ItemOfLine(int a_nLine) const
{
    return m_bPcLineInserted && a_nLine > m_nPcLine ? a_nLine + 1 : a_nLine;
}

int32_t ListingModel::LineAddress(int a_nLine) const
{
    const ListLine* line = Line(a_nLine);
    return line != nullptr ? line->address : -1;
}

std::string ListingModel::LineText(int a_nLine) const
{
    const ListLine* line = Line(a_nLine);
    if (line == nullptr) return std::string();
    return std::string(line->text.Begin(), line->text.End());
}

bool ListingModel::LineContains(int a_nLine, const QByteArray& a_pattern) const
{
    const ListLine* line = Line(a_nLine);
    // The search uses the pattern's byte length rather than a terminator.
    return line != nullptr && line->text.Find(a_pattern.constData(), 0, static_cast<int>(a_pattern.size())) >= 0;
}

void ListingModel::RefreshItems()
{
    const int rows = rowCount();
    // An empty model emits nothing, because index(rows - 1) would be invalid.
    if (rows > 0) emit dataChanged(index(0), index(rows - 1));
}

int ListingModel::rowCount(const QModelIndex& a_parent) const
{
    if (a_parent.isValid()) return 0;
    // This uses the stored count, not LineCount(), so the row count changes only through a reset
    // and the insert and remove calls.
    return m_nLineCount + (m_bPcLineInserted ? 1 : 0);
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& a_index) const
{
    if (!a_index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListingModel::SetCycleCounts(const CycleProfile* a_pCounts)
{
    m_pCycleCounts = a_pCounts;
    RefreshItems();
}

QString ListingModel::CycleColumn(int a_nItem) const
{
    const int line = LineOfItem(a_nItem);
    const int32_t address = line < 0 ? int32_t(m_nPcAddress) : LineAddress(line);
    // Lines that go on at the address of the line before them (comments, continuations)
    // leave it blank.
    const bool first = line <= 0 || LineAddress(line - 1) != address;
    const uint64_t cycles = address >= 0 && first ? m_pCycleCounts->Cycles(uint16_t(address)) : 0;
    // Zero gives a blank column of the same width plus a space, so the text stays aligned.
    if (cycles == 0) return QString(CYCLE_COLUMN_WIDTH + 1, QLatin1Char(' '));
    // The count is right-aligned in CYCLE_COLUMN_WIDTH characters and followed by a space, as wide
    // as the blank case.
    return QStringLiteral("%1 ").arg(qulonglong(cycles), CYCLE_COLUMN_WIDTH);
}

QString ListingModel::ItemText(int a_nItem) const
{
    const int line = LineOfItem(a_nItem);
    if (line < 0) {
        char text[DISASSEMBLY_LINE_SIZE];
        // The PC row has no listing text, so it shows the instruction at the stored PC.
        DisassembleLine(m_chip.ChipMemory, m_nPcAddress, text);
        return QString::fromLatin1(text);
    }
    const ListLine* pLine = Line(line);
    if (pLine == nullptr) return QString();
    QByteArray expanded;
    expanded.reserve(pLine->text.Length());
    for (const char* p = pLine->text.Begin(); p != pLine->text.End(); ++p) {
        if (*p == '\t') {
            // Each tab becomes a fixed run of m_nTabSpaces spaces rather than padding to the next
            // tab stop.
            expanded.append(m_nTabSpaces, ' ');
        } else {
            expanded.append(*p);
        }
    }
    return QString::fromLocal8Bit(expanded);
}

bool ListingModel::ItemHasMark(int a_nItem) const
{
    const int line = LineOfItem(a_nItem);
    const int32_t address = line < 0 ? int32_t(m_nPcAddress) : LineAddress(line);
    // Only enabled break points get a mark; disabled ones show the blank image.
    return address >= 0 && m_breakPoints.IsEnabled(uint32_t(address));
}

bool ListingModel::ItemHasCondition(int a_nItem) const
{
    // Without rules, marked items show the plain break point image.
    if (m_pRules == nullptr) return false;
    const int line = LineOfItem(a_nItem);
    const int32_t address = line < 0 ? int32_t(m_nPcAddress) : LineAddress(line);
    return address >= 0 && m_pRules->Condition(uint32_t(address)) != nullptr;
}

QVariant ListingModel::data(const QModelIndex& a_index, int a_nRole) const
{
    // Rows at or past rowCount give no data.
    if (!a_index.isValid() || a_index.row() >= rowCount()) return QVariant();
    const int item = a_index.row();
    switch (a_nRole) {
    case Qt::DisplayRole:
        if (m_pCycleCounts != nullptr) return CycleColumn(item) + ItemText(item);
        return ItemText(item);
    case Qt::DecorationRole:
        if (!ItemHasMark(item)) return m_imgBlank;
        return ItemHasCondition(item) ? m_imgCondition : m_imgBreakPoint;
    case Qt::ForegroundRole:
        // The PC item is black on red; other items keep the view's palette.
        if (item == PcItem()) return QBrush(Qt::black);
        break;
    case Qt::BackgroundRole:
        if (item == PcItem()) return QBrush(QColor(255, 0, 0));
        break;
    // Every row reports the same size, which the view's uniform item sizes rely on.
    case Qt::SizeHintRole: return QSize(ITEM_WIDTH, m_nItemHeight);
    default: break;
    }
    return QVariant();
}
