#include "frontend/listing/CTraceView.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include "chip/Chip.h"
#include "cpu/Disassembler.h"
#include "frontend/common/FixedFont.h"

namespace {

// The instruction after the one at a_address; the address space wraps like PC.
uint16_t NextInstruction(const uint8_t* a_memory, uint16_t a_address)
{
    char line[DISASSEMBLY_LINE_SIZE];
    return uint16_t(a_address + DisassembleLine(a_memory, a_address, line));
}

} // namespace

CTraceView::CTraceView(const Chip& a_chip, const FixedFont& a_font, QWidget* a_parent)
    : QWidget(a_parent), m_chip(a_chip), m_font(a_font)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTraceView::SetTop(uint16_t a_address)
{
    m_nTop = a_address;
    update();
}

void CTraceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_nTop < 0) return;

    const uint8_t* memory = m_chip.ChipMemory;
    const uint16_t pc = m_chip.Cpu.PC; // once: a run may move it while this paints
    if (m_bFollow) m_nTop = pc;

    const int lineHeight = m_font.lineHeight;
    const int fullLines = height() / lineHeight;
    if (fullLines == 0) {
        m_nTop = pc;
    } else {
        // Keep the range when PC is among its full lines.
        uint16_t address = uint16_t(m_nTop);
        bool met = false;
        for (int k = 0; k < fullLines; ++k) {
            if (address == pc) {
                met = true;
                break;
            }
            address = NextInstruction(memory, address);
        }
        if (!met) m_nTop = pc;
    }

    m_bFollow = true;
    painter.setFont(m_font.font);
    const QFontMetrics metrics(m_font.font);
    char line[DISASSEMBLY_LINE_SIZE];
    uint16_t address = uint16_t(m_nTop);
    for (int k = 0; k <= fullLines; ++k) {
        const uint32_t length = DisassembleLine(memory, address, line);
        const QString text = QString::fromLatin1(line);
        const int y = k * lineHeight;
        if (address == pc) {
            painter.fillRect(QRect(TEXT_LEFT, y, metrics.horizontalAdvance(text), lineHeight), QColor(255, 255, 0));
            // PC well inside the window: the next paint may keep this range.
            if (k < fullLines - 2) m_bFollow = false;
        }
        painter.setPen(Qt::black);
        painter.drawText(TEXT_LEFT, y + metrics.ascent(), text);
        address = uint16_t(address + length);
    }
}
