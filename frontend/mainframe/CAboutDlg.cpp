/*
 * Builds a fixed-size About dialog: the program's icon at 32 by 32 pixels beside the given text,
 * above one default OK button that accepts the dialog.
 */
#include "frontend/mainframe/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/mainframe/ToolbarImages.h"

CAboutDlg::CAboutDlg(const QString& a_strText, QWidget* a_parent) : QDialog(a_parent)
{
    setWindowTitle(QStringLiteral("about Tevrin"));
    m_pIcon = new QLabel(this);
    m_pIcon->setPixmap(ProgramIcon().pixmap(32, 32));
    m_pIcon->setAlignment(Qt::AlignTop);
    m_pText = new QLabel(a_strText, this);
    // Plain text, so the given string is shown exactly as it is and never read as markup; the user
    // can still select it with the mouse.
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(m_pIcon);
    top->addWidget(m_pText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
