/*
 * Turns the ClockStatus bits into the three letters' colours and draws one letter pane. SetColour
 * stores a new colour and schedules a repaint only when it differs from the current one;
 * paintEvent then fills the inset rectangle and centres the letter on it.
 */
#include "frontend/mainframe/CStatusLetterPane.h"

#include <QFontMetrics>
#include <QPainter>

#include "chip/PeripheralState.h"

StatusLetterColours StatusLetterColoursOf(uint32_t a_nClockStatus)
{
    auto pick = [](bool a_bGreen) { return a_bGreen ? STATUS_LETTER_GREEN : STATUS_LETTER_RED; };
    // "H" is inverted compared with the other two: green when the halted bit is clear. With the
    // halted and RC bits set and the crystal bit clear, the result is H red, M green, S red.
    return {pick((a_nClockStatus & CLOCK_STATUS_HALTED) == 0), pick((a_nClockStatus & CLOCK_STATUS_RC) != 0),
            pick((a_nClockStatus & CLOCK_STATUS_CRYSTAL) != 0)};
}

CStatusLetterPane::CStatusLetterPane(QChar a_letter, QWidget* a_parent) : QWidget(a_parent), m_letter(a_letter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void CStatusLetterPane::SetColour(const QColor& a_colour)
{
    if (a_colour == m_colour) return;
    m_colour = a_colour;
    update();
}

QSize CStatusLetterPane::sizeHint() const
{
    // The letter's width plus the 2-pixel margins, at least the pane's nominal width.
    const QFontMetrics metrics(font());
    // A letter 7 pixels wide asks for max(10, 13) = 13 pixels. A letter 3 pixels wide gets the
    // 10-pixel minimum. The height adds 2 pixels above and 2 below.
    return {std::max(PANE_WIDTH, metrics.horizontalAdvance(m_letter) + 6), metrics.height() + 4};
}

void CStatusLetterPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    painter.fillRect(inner, m_colour);
    painter.setPen(STATUS_LETTER_TEXT);
    painter.drawText(inner, Qt::AlignCenter, QString(m_letter));
}
