/*
 * Presents the WatchList as a flat Qt table model, holding references to the list and the chip. It
 * reads memory only when the view calls data, so values are always those current at paint time.
 * Each edit method wraps its list change in insert or remove notifications or dataChanged, so
 * attached views stay consistent. RedrawValues changes nothing; it only makes the view ask for the
 * values again.
 */
#include "frontend/watch/WatchTableModel.h"

#include <algorithm>
#include <functional>

#include "chip/Chip.h"
#include "cpu/ViewSnapshot.h"

WatchTableModel::WatchTableModel(WatchList& a_list, const Chip& a_chip, QObject* a_parent)
    : QAbstractTableModel(a_parent), m_list(a_list), m_chip(a_chip)
{
}

int WatchTableModel::rowCount(const QModelIndex& a_parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return a_parent.isValid() ? 0 : int(m_list.Count());
}

int WatchTableModel::columnCount(const QModelIndex& a_parent) const
{
    return a_parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant WatchTableModel::data(const QModelIndex& a_index, int a_role) const
{
    if (a_role != Qt::DisplayRole || !a_index.isValid() || size_t(a_index.row()) >= m_list.Count()) return {};
    const WatchItem& item = m_list.At(size_t(a_index.row()));
    if (a_index.column() == COLUMN_NAME) return QString::fromStdString(item.name);
    // During a live run the snapshot's memory is shown; otherwise the chip's own memory is used.
    if (a_index.column() == COLUMN_VALUE) return QString::fromStdString(WatchValueText(item, m_pLive != nullptr ? m_pLive->ChipMemory : m_chip.ChipMemory));
    return {};
}

QVariant WatchTableModel::headerData(int a_nSection, Qt::Orientation a_orientation, int a_role) const
{
    if (a_orientation != Qt::Horizontal || a_role != Qt::DisplayRole) return {};
    if (a_nSection == COLUMN_NAME) return QStringLiteral("Name");
    if (a_nSection == COLUMN_VALUE) return QStringLiteral("Value");
    return {};
}

Qt::ItemFlags WatchTableModel::flags(const QModelIndex& a_index) const
{
    if (!a_index.isValid()) return Qt::NoItemFlags;
    // Cells can be selected but not edited.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void WatchTableModel::AddEntry(const std::string& a_strName)
{
    // The new row index equals the current count, so the row is inserted after the last one.
    const int row = int(m_list.Count());
    beginInsertRows(QModelIndex(), row, row);
    m_list.Add(a_strName);
    endInsertRows();
}

void WatchTableModel::RemoveEntries(std::vector<int> a_rows)
{
    // Sorting in descending order means removing one row never shifts a row still to be removed;
    // for example {1, 3, 1} becomes {3, 1}.
    std::sort(a_rows.begin(), a_rows.end(), std::greater<int>());
    // unique removes only adjacent duplicates, which the sort has made adjacent.
    a_rows.erase(std::unique(a_rows.begin(), a_rows.end()), a_rows.end());
    for (int row : a_rows) {
        if (row < 0 || size_t(row) >= m_list.Count()) continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_list.Remove(size_t(row));
        endRemoveRows();
    }
}

void WatchTableModel::ReplaceEntry(int a_nRow, const std::string& a_strName)
{
    if (a_nRow < 0 || size_t(a_nRow) >= m_list.Count()) return;
    m_list.Replace(size_t(a_nRow), a_strName);
    // Both columns are reported, since the new name may give a different address and value.
    emit dataChanged(index(a_nRow, COLUMN_NAME), index(a_nRow, COLUMN_VALUE), {Qt::DisplayRole});
}

void WatchTableModel::UpdateWatchAddresses()
{
    m_list.UpdateWatchAddresses();
    RedrawValues();
}

void WatchTableModel::RedrawValues()
{
    // Returns early on an empty list, because index(-1, …) would be invalid.
    if (m_list.Count() == 0) return;
    emit dataChanged(index(0, COLUMN_VALUE), index(int(m_list.Count()) - 1, COLUMN_VALUE), {Qt::DisplayRole});
}
