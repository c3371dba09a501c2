/*
 * Presents the 256-byte stack page as a two-column Qt table, reading each cell on demand from
 * either the live state set by ShowLiveState or the chip, and colouring slots by the kind recorded
 * in StackSlotKinds. The colour helpers work on 0x00BBGGRR values, and for slots at or below SP
 * they pick a free-slot text colour with at least 3:1 contrast against the slot's background.
 * Refresh only signals that every cell has changed; the model keeps no copy of the bytes.
 */
#include "frontend/views/StackListModel.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "chip/Chip.h"
#include "cpu/ViewSnapshot.h"
#include "frontend/views/CStackCheckWnd.h"

namespace {

constexpr int IMAGE_SIZE = 16;

QPixmap BlankImage()
{
    QPixmap image(IMAGE_SIZE, IMAGE_SIZE);
    image.fill(Qt::transparent);
    return image;
}

// A right-pointing arrow at the row of the stack pointer.
QPixmap StackPointerImage()
{
    QPixmap image = BlankImage();
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 160));
    painter.drawRect(2, 6, 7, 4);
    painter.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 8), QPoint(8, 14)}));
    return image;
}

// WCAG relative luminance of a 0x00BBGGRR colour.
double Luminance(uint32_t a_nColorRef)
{
    auto channel = [](uint32_t a_value) {
        const double c = double(a_value & 0xFF) / 255.0;
        // Linearises an 8-bit sRGB channel: linear below the knee, a 2.4 power curve above it.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red is the low byte, so it is the first channel weighed.
    return 0.2126 * channel(a_nColorRef) + 0.7152 * channel(a_nColorRef >> 8) + 0.0722 * channel(a_nColorRef >> 16);
}

} // namespace

double ContrastRatio(uint32_t a_nFirst, uint32_t a_nSecond)
{
    const double a = Luminance(a_nFirst);
    const double b = Luminance(a_nSecond);
    // Adding 0.05 keeps the ratio finite for black: black on white gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

uint32_t ReadableFreeText(uint32_t a_nText, uint32_t a_nBackground)
{
    if (ContrastRatio(a_nText, a_nBackground) >= MIN_FREE_TEXT_CONTRAST) return a_nText;
    constexpr uint32_t LIGHT_GREY = 0xD0D0D0;
    constexpr uint32_t DARK_GREY = 0x303030;
    // A tie goes to light grey.
    return ContrastRatio(LIGHT_GREY, a_nBackground) >= ContrastRatio(DARK_GREY, a_nBackground) ? LIGHT_GREY
                                                                                               : DARK_GREY;
}

QColor ColorOfColorRef(uint32_t a_nColorRef)
{
    return QColor(int(a_nColorRef & 0xFF), int((a_nColorRef >> 8) & 0xFF), int((a_nColorRef >> 16) & 0xFF));
}

StackListModel::StackListModel(const Chip& a_chip, const std::array<StackColor, 6>& a_colors, QObject* a_parent)
    : QAbstractTableModel(a_parent), m_chip(a_chip), m_colors(a_colors),
      m_images{BlankImage(), StackPointerImage()}
{
}

int StackListModel::rowCount(const QModelIndex& a_parent) const
{
    return a_parent.isValid() ? 0 : ROWS;
}

int StackListModel::columnCount(const QModelIndex& a_parent) const
{
    return a_parent.isValid() ? 0 : COLUMNS;
}

QVariant StackListModel::data(const QModelIndex& a_index, int a_nRole) const
{
    if (!a_index.isValid() || a_index.row() < 0 || a_index.row() >= ROWS) return {};
    const int row = a_index.row();
    const uint32_t addr = STACK_PAGE_BASE + uint32_t(row);
    // CPU state and memory are taken from the same source so that SP and the bytes shown agree.
    const CpuState& cpu = m_pLive != nullptr ? m_pLive->Cpu : m_chip.Cpu;
    const uint8_t* memory = m_pLive != nullptr ? m_pLive->ChipMemory : m_chip.ChipMemory;
    const uint8_t kind = cpu.StackSlotKinds[row];
    // Only kinds from SLOT_JSR_LOW to SLOT_INT_HIGH are coloured; for other kinds the colour roles
    // return an empty QVariant and the view keeps its defaults.
    const bool colored = kind >= SLOT_JSR_LOW && kind <= SLOT_INT_HIGH;
    switch (a_nRole) {
    case Qt::DisplayRole:
        // %02X is a minimum width, so an address above FFH prints all three of its digits.
        if (a_index.column() == COLUMN_ADDR) return QString::asprintf("%02X", unsigned(addr));
        return QString::asprintf("%02X", unsigned(memory[addr]));
    case Qt::DecorationRole:
        if (a_index.column() != COLUMN_ADDR) return {};
        // SP is compared with the row index, so an SP of FDH marks row FDH.
        return Image(row == cpu.SP ? 1 : 0);
    case Qt::BackgroundRole:
        if (!colored) return {};
        return QBrush(ColorOfColorRef(m_colors[kind].background));
    case Qt::ForegroundRole:
        if (!colored) return {};
        // Above SP the byte is in use; at or below it the slot is free again.
        if (row > cpu.SP) return QBrush(ColorOfColorRef(m_colors[kind].text));
        return QBrush(ColorOfColorRef(ReadableFreeText(m_colors[SLOT_UNWRITTEN].text, m_colors[kind].background)));
    default: return {};
    }
}

QVariant StackListModel::headerData(int a_nSection, Qt::Orientation a_orientation, int a_nRole) const
{
    if (a_orientation != Qt::Horizontal || a_nRole != Qt::DisplayRole) return {};
    if (a_nSection == COLUMN_ADDR) return QStringLiteral("addr");
    if (a_nSection == COLUMN_VALUE) return QStringLiteral("value");
    return {};
}

void StackListModel::Refresh()
{
    // A single signal covering the whole table rather than one for each cell.
    emit dataChanged(index(0, 0), index(ROWS - 1, COLUMNS - 1));
}
