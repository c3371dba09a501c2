// The "&SaveImage" dialog: a save-file dialog for the memory image ("Binary File(*.bin)",
// "All Files (*.*)", default suffix "bin", asks before overwriting, the folder must
// exist) with one more row below the standard controls: the field "Offset", at most 4
// characters, preset "4000".
//
// The row is added to Qt's own file dialog, so the platform's native dialog is not used.
#pragma once

#include <QFileDialog>
#include <QString>

class QLineEdit;

class CSaveImageDlg : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int OFFSET_MAX_LENGTH = 4;

    // a_strFolder: the folder to start in; empty for the current one.
    CSaveImageDlg(const QString& a_strFolder, QWidget* a_parent = nullptr);

    QLineEdit* OffsetEdit() const { return m_pOffset; }
    QString OffsetText() const;
    // The chosen file, or the empty text.
    QString Path() const;

private:
    QLineEdit* m_pOffset = nullptr;
};
