/*
 * Shows the 256-byte stack page in a two-column table coloured per slot kind, with an "SP" button
 * above it. The widgets are placed by hand rather than by a layout: the button sits in the strip
 * above LIST_TOP, and resizeEvent fits the list to the rest of the window. The nested model reads
 * the chip, or a live copy, using the colour table held here. SetColors replaces that table and
 * refreshes the model.
 */
#include "frontend/views/CStackCheckWnd.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>

#include "chip/Chip.h"
#include "frontend/views/StackListModel.h"

namespace {

// Both columns use this fixed width.
constexpr int COLUMN_WIDTH = 50;
constexpr int MARGIN = 10;     // left, right and bottom of the list
constexpr int LIST_TOP = 30;   // the "SP" button sits above
constexpr int IMAGE_SIZE = 16;

} // namespace

StackColorTable DefaultStackColors()
{
    // Six entries, each a background and a text colour in 0x00BBGGRR.
    return {{
        {0x3F3F3F, 0x555555},
        {0x007F00, 0xFFFFFF},
        {0x00FF00, 0x000000},
        {0xFF0000, 0xFFFFFF},
        {0x0000FF, 0xFFFFFF},
        {0x00007F, 0xFFFFFF},
    }};
}

// Adds nothing to StackListModel; it exists so the header can forward-declare the model as a
// private nested type.
class CStackCheckWnd::Model : public StackListModel {
public:
    using StackListModel::StackListModel;
};

CStackCheckWnd::CStackCheckWnd(Chip& a_chip, const FixedFont& a_font, QWidget* a_parent)
    : QDialog(a_parent), m_chip(a_chip), m_colors(DefaultStackColors())
{
    setWindowTitle(QStringLiteral("StackCheck"));
    // The window-type bits are cleared first; OR-ing Qt::Tool onto the Dialog type alone would mix
    // two window types.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);

    m_pSpButton = new QPushButton(QStringLiteral("SP"), this);
    m_pSpButton->setAutoDefault(false);
    // The button is 4 pixels below the top edge and LIST_TOP - 8 = 22 pixels tall, which leaves 4
    // pixels above the list.
    m_pSpButton->setGeometry(MARGIN, 4, 40, LIST_TOP - 8);
    connect(m_pSpButton, &QPushButton::clicked, this, &CStackCheckWnd::ShowStackPointer);

    m_pModel = new Model(m_chip, m_colors, this);
    m_pList = new QTableView(this);
    m_pList->setModel(m_pModel);
    // The fixed family at the list's usual size: a 12-point cell would not hold "1FF"
    // beside the image in a 50-pixel column.
    QFont listFont = a_font.font;
    // The smaller of the two sizes is used, so the fixed font never grows beyond the list's usual
    // size.
    listFont.setPointSizeF(std::min(a_font.font.pointSizeF(), m_pList->font().pointSizeF()));
    m_pList->setFont(listFont);
    m_pList->setTextElideMode(Qt::ElideNone);
    m_pList->setShowGrid(true);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setIconSize(QSize(IMAGE_SIZE, IMAGE_SIZE));
    m_pList->setWordWrap(false);
    m_pList->verticalHeader()->hide();
    m_pList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row fits both the text and the 16-pixel image plus 2 pixels, e.g. a 14-pixel font gives
    // 18-pixel rows.
    m_pList->verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(listFont).height(), IMAGE_SIZE) + 2);
    m_pList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pList->horizontalHeader()->setStretchLastSection(false);
    m_pList->setColumnWidth(StackListModel::COLUMN_ADDR, COLUMN_WIDTH);
    m_pList->setColumnWidth(StackListModel::COLUMN_VALUE, COLUMN_WIDTH);

    // The start width is 2 × 50 + 2 × 10 + 40 = 160 pixels: the two columns, the side margins and
    // room for the frame and scroll bar.
    resize(2 * COLUMN_WIDTH + 2 * MARGIN + 40, 400);
}

CStackCheckWnd::~CStackCheckWnd() = default;

void CStackCheckWnd::SetColors(const StackColorTable& a_colors)
{
    m_colors = a_colors;
    // The new colours only show after the model refreshes.
    Redraw();
}

void CStackCheckWnd::ShowLiveState(const ViewState* a_pState)
{
    m_pModel->ShowLiveState(a_pState);
}

void CStackCheckWnd::Redraw()
{
    m_pModel->Refresh();
}

void CStackCheckWnd::ShowStackPointer()
{
    // The row number equals the SP value; this reads the chip's SP, not the live copy.
    m_pList->scrollTo(m_pModel->index(m_chip.Cpu.SP, StackListModel::COLUMN_ADDR),
                      QAbstractItemView::EnsureVisible);
}

void CStackCheckWnd::resizeEvent(QResizeEvent* a_event)
{
    QDialog::resizeEvent(a_event);
    const QSize size = a_event->size();
    // Sizes are clamped at 0 for very small windows; at 160 × 400 the list is 140 × 360 pixels.
    m_pList->setGeometry(MARGIN, LIST_TOP, std::max(0, size.width() - 2 * MARGIN),
                         std::max(0, size.height() - LIST_TOP - MARGIN));
}
