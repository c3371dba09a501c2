// WatchTableModel: the watch list as the rows of the watch window's list, one row per
// entry in list order, columns "Name" and "Value". Texts are made when the view asks for
// them: the value is read from chip memory at that moment, so a repaint shows the bytes
// as they are now. Every change of the list goes through here so that the view learns of
// it.
#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "frontend/watch/WatchList.h"

class Chip;
struct ViewState;

class WatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { COLUMN_NAME, COLUMN_VALUE, COLUMN_COUNT };

    WatchTableModel(WatchList& a_list, const Chip& a_chip, QObject* a_parent = nullptr);

    int rowCount(const QModelIndex& a_parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& a_parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& a_index, int a_role = Qt::DisplayRole) const override;
    QVariant headerData(int a_nSection, Qt::Orientation a_orientation, int a_role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& a_index) const override;

    // A new entry for a_strName, as the last row.
    void AddEntry(const std::string& a_strName);
    // Removes the entries of a_rows (any order, duplicates and rows out of range passed
    // over), from the last row to the first.
    void RemoveEntries(std::vector<int> a_rows);
    // The entry of a_nRow becomes the one for a_strName.
    void ReplaceEntry(int a_nRow, const std::string& a_strName);
    // Every entry looked up again from its name.
    void UpdateWatchAddresses();
    // The values may have changed: the view asks for them again.
    void RedrawValues();
    // While a run goes with live update: the copy of the machine to show (null: the chip).
    void ShowLiveState(const ViewState* a_pState) { m_pLive = a_pState; }

    const WatchList& List() const { return m_list; }

private:
    WatchList& m_list;
    const Chip& m_chip;
    const ViewState* m_pLive = nullptr;
};
