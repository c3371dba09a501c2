// CProfileWnd: the "Profile" tool window. The cycle profile per symbol (debug/ProfileTable.h)
// in a table sortable by any column (the most cycles first to begin with), a "Reset"
// button that sets every count back to 0 and an "Export..." button that writes the table
// as CSV, as tevrin-run --profile does. Double-clicking a symbol's row asks the main
// window to show its line in the listing.
//
// The run thread counts into the profile; the window reads it only in Redraw, which the
// main window calls while no run goes on, and it offers the buttons only then
// (SetStopped).
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CycleProfile;
class ProfileModel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

class CProfileWnd : public QDialog {
    Q_OBJECT
public:
    // The project's symbols by name, as the map gave them.
    using SymbolSource = std::function<const std::map<std::string, int32_t>&()>;

    CProfileWnd(CycleProfile& a_profile, SymbolSource a_symbols, QWidget* a_parent = nullptr);

    // Rebuilds the rows from the profile as it is now.
    void Redraw();
    // Offers "Reset" and "Export..." (false while a run counts into the profile).
    void SetStopped(bool a_bStopped);
    // Every count back to 0, and the table empty.
    void ResetProfile();
    // The table as CSV into a_strPath; false (after saying why) when it cannot be written.
    bool ExportCsv(const QString& a_strPath);

    QTableView* Table() const { return m_pwndTable; }
    ProfileModel* Model() const { return m_pModel; }
    QPushButton* ResetButton() const { return m_pwndReset; }
    QPushButton* ExportButton() const { return m_pwndExport; }

signals:
    // A symbol's first address.
    void symbolActivated(uint16_t a_nAddress);
    // The counts were set back to 0.
    void profileReset();

private:
    void OnExport();

    CycleProfile& m_profile;
    SymbolSource m_symbols;
    ProfileModel* m_pModel;
    QSortFilterProxyModel* m_pSorted;
    QTableView* m_pwndTable;
    QPushButton* m_pwndReset;
    QPushButton* m_pwndExport;
};
