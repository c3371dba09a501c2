/*
 * Serves ProfileRow values to a Qt item view as a flat table; SetRows swaps the whole list inside
 * a model reset and recomputes the cycle total that the Share column is measured against, so each
 * Share cell is computed from its own row and that total.
 */
#include "frontend/views/ProfileModel.h"

void ProfileModel::SetRows(std::vector<ProfileRow> a_rows)
{
    // The reset brackets both the swap and the new total, so views ask again only once the rows
    // and their total match.
    beginResetModel();
    m_rows = std::move(a_rows);
    m_total = 0;
    for (const ProfileRow& row : m_rows) m_total += row.cycles;
    endResetModel();
}

int ProfileModel::rowCount(const QModelIndex& a_parent) const
{
    return a_parent.isValid() ? 0 : int(m_rows.size());
}

int ProfileModel::columnCount(const QModelIndex& a_parent) const
{
    return a_parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant ProfileModel::data(const QModelIndex& a_index, int a_role) const
{
    if (!a_index.isValid() || a_index.row() >= int(m_rows.size())) return {};
    const ProfileRow& row = m_rows[size_t(a_index.row())];
    // A negative address means the row has no range start, so this role then gives an invalid
    // QVariant.
    if (a_role == ADDRESS_ROLE) return row.address >= 0 ? QVariant(row.address) : QVariant();
    if (a_role == Qt::TextAlignmentRole) {
        return a_index.column() == SYMBOL ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (a_role != Qt::DisplayRole && a_role != SORT_ROLE) return {};
    const bool sort = a_role == SORT_ROLE;
    switch (a_index.column()) {
    case SYMBOL: return QString::fromStdString(row.symbol);
    // The sort role gives numbers so that 9 sorts below 10; compared as text, "10" would come
    // first.
    case CALLS: return sort ? QVariant(qulonglong(row.calls)) : QVariant(QString::number(row.calls));
    case INSTRUCTIONS: return sort ? QVariant(qulonglong(row.instructions)) : QVariant(QString::number(row.instructions));
    case CYCLES: return sort ? QVariant(qulonglong(row.cycles)) : QVariant(QString::number(row.cycles));
    case SHARE:
        return sort ? QVariant(ProfileShare(row, m_total))
                    : QVariant(QString::fromStdString(FormatProfileShare(row, m_total)));
    default: return {};
    }
}

QVariant ProfileModel::headerData(int a_section, Qt::Orientation a_orientation, int a_role) const
{
    if (a_orientation != Qt::Horizontal || a_role != Qt::DisplayRole) return {};
    static const char* const NAMES[COLUMN_COUNT] = {"Symbol", "Calls", "Instructions", "Cycles", "Share"};
    return a_section >= 0 && a_section < COLUMN_COUNT ? QString::fromUtf8(NAMES[a_section]) : QVariant();
}
