#include "frontend/views/CMemDump.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

#include "chip/Chip.h"
#include "cpu/ViewSnapshot.h"
#include "frontend/views/CellPainter.h"
#include "frontend/views/InputAddressDialog.h"
#include "frontend/views/MemDumpRows.h"
#include "frontend/views/ValueDialog.h"
#include "frontend/views/ValueInput.h"

namespace {

constexpr int64_t ADDRESS_SPACE = 0x10000;
constexpr int64_t LAST_ROW = 0xFFF0;
constexpr int BYTES_PER_ROW = 16;
constexpr int WHEEL_NOTCH = 120;

} // namespace

CMemDump::CMemDump(Chip& a_chip, const FixedFont& a_font, INotifier& a_notifier, QWidget* a_parent)
    : QAbstractScrollArea(a_parent), m_chip(a_chip), m_font(a_font), m_notifier(a_notifier),
      m_pSnapshot(new uint8_t[CHIP_MEMORY_SIZE])
{
    // Until the first snapshot nothing shows as changed.
    std::memcpy(m_pSnapshot.get(), m_chip.ChipMemory, CHIP_MEMORY_SIZE);

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, SCROLL_MAX);
    bar->setSingleStep(ThumbOf(BYTES_PER_ROW));
    // The dump moves when the thumb is released, not while it is dragged.
    bar->setTracking(false);
    bar->installEventFilter(this);
    // A right-click on the scroll bar goes to an address like anywhere else in the dump.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    connect(bar, &QAbstractSlider::actionTriggered, this, &CMemDump::OnScrollAction);
    connect(bar, &QAbstractSlider::sliderReleased, this, &CMemDump::OnThumbReleased);
}

CMemDump::~CMemDump() = default;

void CMemDump::Snapshot()
{
    std::memcpy(m_pSnapshot.get(), m_chip.ChipMemory, CHIP_MEMORY_SIZE);
}

void CMemDump::RepaintNow()
{
    viewport()->repaint();
}

int CMemDump::Rows() const
{
    return viewport()->height() / m_font.lineHeight;
}

int CMemDump::ThumbOf(uint32_t a_nTop) const
{
    return int(std::min<int64_t>(SCROLL_MAX, int64_t(a_nTop) * SCROLL_MAX / ADDRESS_SPACE));
}

void CMemDump::GoTo(uint32_t a_addr)
{
    // Above FFFFH no row is shown until the next scroll brings the top back.
    m_nTopAddr = a_addr & ~uint32_t(BYTES_PER_ROW - 1);
    verticalScrollBar()->setValue(ThumbOf(m_nTopAddr));
    viewport()->update();
}

void CMemDump::ScrollTo(int64_t a_nTop, bool a_bInAction)
{
    if (a_nTop > 0xFFFF) a_nTop = std::max<int64_t>(0, ADDRESS_SPACE - int64_t(Rows()) * BYTES_PER_ROW);
    m_nTopAddr = uint32_t(a_nTop);
    // Inside an action the slider takes its value from the position when the action ends.
    if (a_bInAction) {
        verticalScrollBar()->setSliderPosition(ThumbOf(m_nTopAddr));
    } else {
        verticalScrollBar()->setValue(ThumbOf(m_nTopAddr));
    }
    viewport()->update();
}

void CMemDump::OnScrollAction(int a_nAction)
{
    QScrollBar* bar = verticalScrollBar();
    const int64_t top = m_nTopAddr;
    const int64_t page = int64_t(Rows()) * BYTES_PER_ROW;
    switch (a_nAction) {
    case QAbstractSlider::SliderSingleStepSub: ScrollTo(top != 0 ? top - BYTES_PER_ROW : top, true); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollTo(top < LAST_ROW ? top + BYTES_PER_ROW : top, true); break;
    case QAbstractSlider::SliderPageStepSub: ScrollTo(std::max<int64_t>(0, top - page), true); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollTo(top + page, true); break;
    case QAbstractSlider::SliderToMinimum: ScrollTo(0, true); break;
    case QAbstractSlider::SliderToMaximum: ScrollTo(ADDRESS_SPACE, true); break;
    case QAbstractSlider::SliderMove:
        // A drag in progress moves nothing; its release is OnThumbReleased. Any other
        // move of the slider is taken like a released thumb.
        if (!bar->isSliderDown()) ScrollTo(TopOfThumb(bar->sliderPosition()), true);
        break;
    default: break;
    }
}

int64_t CMemDump::TopOfThumb(int a_nThumb)
{
    return (int64_t(a_nThumb) * ADDRESS_SPACE / SCROLL_MAX) & ~int64_t(BYTES_PER_ROW - 1);
}

void CMemDump::OnThumbReleased()
{
    ScrollTo(TopOfThumb(verticalScrollBar()->sliderPosition()), false);
}

void CMemDump::scrollContentsBy(int, int)
{
    // The dump paints from m_nTopAddr; the scroll bar only mirrors it.
}

void CMemDump::UpdatePageStep()
{
    verticalScrollBar()->setPageStep(std::max(1, ThumbOf(uint32_t(std::max(1, Rows()) * BYTES_PER_ROW))));
}

void CMemDump::resizeEvent(QResizeEvent* a_event)
{
    QAbstractScrollArea::resizeEvent(a_event);
    UpdatePageStep();
}

void CMemDump::wheelEvent(QWheelEvent* a_event)
{
    // Each notch moves the lines the platform asks for, by the line rule.
    m_nWheelDelta += a_event->angleDelta().y();
    const int notches = m_nWheelDelta / WHEEL_NOTCH;
    m_nWheelDelta -= notches * WHEEL_NOTCH;
    const int lines = std::abs(notches) * QApplication::wheelScrollLines();
    const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < lines; ++i) verticalScrollBar()->triggerAction(action);
    a_event->accept();
}

bool CMemDump::eventFilter(QObject* a_watched, QEvent* a_event)
{
    // The wheel over the scroll bar scrolls by lines too, not by thumb units.
    if (a_watched == verticalScrollBar() && a_event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(a_event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(a_watched, a_event);
}

void CMemDump::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    CellPainter cells(painter, m_font);
    auto drawLine = [&](int a_nRow, const DumpLine& a_line) {
        cells.MoveTo(0, a_nRow);
        for (const DumpRun& run : a_line) cells.Put(run.text, run.fg, run.bg);
    };
    drawLine(0, DumpHeader());
    const int rows = Rows();
    for (int row = 0; row < rows; ++row) {
        const uint64_t addr = uint64_t(m_nTopAddr) + uint64_t(row) * BYTES_PER_ROW;
        if (addr > LAST_ROW) break;
        drawLine(row + 1, DumpRow(m_pLive != nullptr ? m_pLive->ChipMemory : m_chip.ChipMemory, m_pSnapshot.get(),
                                  uint32_t(addr)));
    }
}

void CMemDump::contextMenuEvent(QContextMenuEvent* a_event)
{
    a_event->accept();
    if (const std::optional<uint32_t> addr = AskAddress(this, m_nTopAddr, m_notifier)) GoTo(*addr);
}

void CMemDump::mouseDoubleClickEvent(QMouseEvent* a_event)
{
    if (a_event->button() != Qt::LeftButton) return;
    const QPoint at = a_event->position().toPoint();
    const int row = at.y() / m_font.lineHeight;
    const int column = at.x() / m_font.charWidth;
    if (row < 1 || column < DUMP_FIRST_BYTE_COLUMN || column > DUMP_LAST_BYTE_COLUMN) return;
    // The "-" column belongs to byte 7.
    const uint64_t addr = uint64_t(m_nTopAddr) + uint64_t(row - 1) * BYTES_PER_ROW +
                          uint64_t((column - DUMP_FIRST_BYTE_COLUMN) / 3);
    // Only a byte that is shown can be edited: past FFFFH there is no memory.
    if (addr >= CHIP_MEMORY_SIZE || !EditAllowed(m_fnEditGate)) return;

    const std::optional<QString> text =
        AskValue(this, QString::asprintf("%04X", unsigned(addr)),
                 QString::asprintf("%02XH", unsigned(m_chip.ChipMemory[addr])));
    if (!text) return;
    const std::optional<int32_t> value = ParseValueText(*text);
    if (!value) return; // a refused text changes nothing, silently
    // Faults of the register logic go to the chip's error sink. The snapshot stays, so
    // the edited byte shows as changed.
    m_chip.WriteByte(uint32_t(addr), uint8_t(*value));
    viewport()->update();
}
