/*
 * Builds the save dialog for the memory image on top of Qt's own file dialog and adds an "Offset"
 * label and field to its layout. After exec() the caller reads the chosen file from Path() and the
 * raw offset text from OffsetText(); nothing here parses the offset.
 */
#include "frontend/mainframe/CSaveImageDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "frontend/mainframe/FileFilters.h"

CSaveImageDlg::CSaveImageDlg(const QString& a_strFolder, QWidget* a_parent) : QFileDialog(a_parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QStringLiteral("bin"));
    setNameFilter(QtFileFilter(IMAGE_FILTER));
    // With an empty folder the dialog keeps the directory Qt picks by default.
    if (!a_strFolder.isEmpty()) setDirectory(a_strFolder);

    auto* label = new QLabel(QStringLiteral("Offset"), this);
    m_pOffset = new QLineEdit(QStringLiteral("4000"), this);
    m_pOffset->setMaxLength(OFFSET_MAX_LENGTH);
    label->setBuddy(m_pOffset);
    // Qt's file dialog lays its controls out in a grid: file name, then file type; the
    // offset goes in the row below them.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_pOffset, row, 1);
    } else if (layout() != nullptr) {
        layout()->addWidget(label);
        layout()->addWidget(m_pOffset);
    }
}

QString CSaveImageDlg::OffsetText() const
{
    return m_pOffset->text();
}

QString CSaveImageDlg::Path() const
{
    const QStringList files = selectedFiles();
    // selectedFiles() can be empty, for example after Cancel, so the empty text stands for "no
    // file".
    return files.isEmpty() ? QString() : files.first();
}
