/*
 * A frameless Qt::Popup with one tool button per palette cell, laid out four to a row, and an
 * "Other..." button spanning the row below them. Picking a cell or any other colour goes through
 * the shared ColourPopupPalette. The resulting colour is handed to the Chosen callback, and then
 * the popup closes. Because of WA_DeleteOnClose, closing also deletes the popup. "Other..." asks
 * through a replaceable static chooser, QColorDialog by default.
 */
#include "plugins/lcd/window/ColourPopup.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "plugins/lcd/window/PanelPicture.h"

namespace {

constexpr int GRID_COLUMNS = 4;
constexpr int SWATCH = 16;

} // namespace

CColourPopup::CColourPopup(QWidget* a_pParent, ColourPopupPalette& a_palette, uint32_t a_current, Chosen a_chosen)
    : QWidget(a_pParent, Qt::Popup), m_palette(a_palette), m_current(a_current), m_chosen(std::move(a_chosen))
{
    // Closing destroys the widget, so no owner may use the pointer after close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    for (int cell = 0; cell < ColourPopupPalette::CELLS; ++cell) {
        auto* button = new QToolButton(this);
        QPixmap swatch(SWATCH, SWATCH);
        swatch.fill(QColor(ToRgb(m_palette.Colour(cell))));
        button->setIcon(QIcon(swatch));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, cell] { ChooseCell(cell); });
        grid->addWidget(button, cell / GRID_COLUMNS, cell % GRID_COLUMNS);
    }
    auto* other = new QPushButton("Other...", this);
    connect(other, &QPushButton::clicked, this, [this] { ChooseOther(); });
    // The button sits on row CELLS / GRID_COLUMNS and spans every column.
    grid->addWidget(other, ColourPopupPalette::CELLS / GRID_COLUMNS, 0, 1, GRID_COLUMNS);
}

void CColourPopup::OpenBelow(const QWidget* a_pAnchor)
{
    adjustSize();
    QPoint at = a_pAnchor->mapToGlobal(QPoint(0, a_pAnchor->height()));
    if (const QScreen* screen = a_pAnchor->screen()) {
        const QRect area = screen->availableGeometry();
        // This clamps to the available area. With the area spanning x 0 to 1919 and a popup 200
        // wide, an anchor at x 1800 gives min(1800, 1720) = 1720. The max with the left edge then
        // keeps an over-wide popup at the left.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - height())));
    }
    // A popup has no frame: its client rectangle is the whole of it.
    setGeometry(QRect(at, size()));
    show();
}

void CColourPopup::ChooseCell(int a_cell)
{
    // The colour handed on is the one the palette returns for the cell.
    const uint32_t colour = m_palette.Choose(a_cell);
    m_chosen(colour);
    close();
}

void CColourPopup::SetOtherChooser(OtherChooser a_chooser)
{
    // Null restores SystemChooser, so s_otherChooser is never null.
    s_otherChooser = a_chooser != nullptr ? a_chooser : &SystemChooser;
}

bool CColourPopup::SystemChooser(QWidget* a_pParent, uint32_t a_start, uint32_t& a_chosen)
{
    const QColor picked = QColorDialog::getColor(QColor(ToRgb(a_start)), a_pParent);
    if (!picked.isValid()) return false;
    // Packs the colour back to 0x00BBGGRR, the reverse of ToRgb.
    a_chosen = uint32_t(picked.red()) | (uint32_t(picked.green()) << 8) | (uint32_t(picked.blue()) << 16);
    return true;
}

void CColourPopup::ChooseOther()
{
    // The chooser is modal; the popup steps aside and comes back on Cancel.
    hide();
    uint32_t colour = 0;
    // The parent is the widget given at construction, the colour button in CColourButton's case.
    if (!s_otherChooser(parentWidget(), m_current, colour)) {
        show();
        return;
    }
    // The callback gets the palette's colour for the cell the pick landed in, not the raw pick.
    const int cell = m_palette.ChooseOther(colour);
    m_chosen(m_palette.Colour(cell));
    close();
}
