/*
 * Shows the cycle profile as a sortable table. A ProfileModel holds rows built from the profile
 * and the current symbols, and a sort proxy sits between that model and the view. A double-click
 * reads the row's address through the proxy. Reset clears the profile, rebuilds the table and
 * emits profileReset. Export writes the model's rows as CSV and reports any failure in a message
 * box.
 */
#include "frontend/views/CProfileWnd.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "debug/CycleProfile.h"
#include "debug/ProfileTable.h"
#include "frontend/views/ProfileModel.h"
#include "platform/OutputFile.h"

CProfileWnd::CProfileWnd(CycleProfile& a_profile, SymbolSource a_symbols, QWidget* a_parent)
    : QDialog(a_parent, Qt::Tool), m_profile(a_profile), m_symbols(std::move(a_symbols)),
      m_pModel(new ProfileModel(this)), m_pSorted(new QSortFilterProxyModel(this)),
      m_pwndTable(new QTableView(this)), m_pwndReset(new QPushButton(QStringLiteral("Reset"), this)),
      m_pwndExport(new QPushButton(QStringLiteral("Export..."), this))
{
    setWindowTitle(QStringLiteral("Profile"));
    m_pSorted->setSourceModel(m_pModel);
    // Sorting compares the values under SORT_ROLE rather than the displayed text.
    m_pSorted->setSortRole(ProfileModel::SORT_ROLE);
    m_pwndTable->setModel(m_pSorted);
    m_pwndTable->setSortingEnabled(true);
    // The initial order puts the largest cycle count first.
    m_pwndTable->sortByColumn(ProfileModel::CYCLES, Qt::DescendingOrder);
    m_pwndTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pwndTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pwndTable->verticalHeader()->hide();
    m_pwndTable->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pwndReset);
    buttons->addWidget(m_pwndExport);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pwndTable);
    layout->addLayout(buttons);
    resize(480, 300);

    connect(m_pwndReset, &QPushButton::clicked, this, &CProfileWnd::ResetProfile);
    connect(m_pwndExport, &QPushButton::clicked, this, &CProfileWnd::OnExport);
    connect(m_pwndTable, &QTableView::doubleClicked, this, [this](const QModelIndex& a_index) {
        // The index comes from the view, so it is read through the proxy; rows without an address
        // give an invalid QVariant and emit nothing.
        const QVariant address = m_pSorted->data(a_index, ProfileModel::ADDRESS_ROLE);
        if (address.isValid()) emit symbolActivated(uint16_t(address.toUInt()));
    });
}

void CProfileWnd::Redraw()
{
    // The symbol source is called on every Redraw, so the table always uses the current symbol
    // map.
    m_pModel->SetRows(BuildProfileTable(m_profile, m_symbols()));
}

void CProfileWnd::SetStopped(bool a_bStopped)
{
    // Both buttons stay disabled while a run counts into the profile.
    m_pwndReset->setEnabled(a_bStopped);
    m_pwndExport->setEnabled(a_bStopped);
}

void CProfileWnd::ResetProfile()
{
    // The profile is cleared before Redraw so the rebuilt table reflects the zeroed counts, and
    // listeners are told only after that.
    m_profile.Reset();
    Redraw();
    emit profileReset();
}

bool CProfileWnd::ExportCsv(const QString& a_strPath)
{
    const std::string path = a_strPath.toStdString();
    // This writes the rows of the last Redraw in the model's own order, not the view's sort order;
    // a nonzero code means the write failed and is turned into text.
    if (const int32_t rc = WriteProfileCsv(path, m_pModel->Rows())) {
        QMessageBox::warning(this, QStringLiteral("Error"),
                             QString::fromStdString("Can't write the profile " + path + " (" +
                                                    OutputFile::ErrorText(rc) + ")."));
        return false;
    }
    return true;
}

void CProfileWnd::OnExport()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Profile"), QString(),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty()) ExportCsv(path);
}
