// ProfileModel: the rows of the cycle profile's per-symbol table (debug/ProfileTable.h) for
// an item view. Columns "Symbol", "Calls", "Instructions", "Cycles", "Share"; the display
// role gives the texts, SORT_ROLE the values to sort by (numbers sort as numbers).
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "debug/ProfileTable.h"

class ProfileModel : public QAbstractTableModel {
public:
    enum Column { SYMBOL, CALLS, INSTRUCTIONS, CYCLES, SHARE, COLUMN_COUNT };
    static constexpr int SORT_ROLE = Qt::UserRole;
    static constexpr int ADDRESS_ROLE = Qt::UserRole + 1; // the range's first address, or none

    explicit ProfileModel(QObject* a_parent = nullptr) : QAbstractTableModel(a_parent) {}

    void SetRows(std::vector<ProfileRow> a_rows);
    const std::vector<ProfileRow>& Rows() const { return m_rows; }
    uint64_t TotalCycles() const { return m_total; }

    int rowCount(const QModelIndex& a_parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& a_parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& a_index, int a_role = Qt::DisplayRole) const override;
    QVariant headerData(int a_section, Qt::Orientation a_orientation, int a_role = Qt::DisplayRole) const override;

private:
    std::vector<ProfileRow> m_rows;
    uint64_t m_total = 0;
};
