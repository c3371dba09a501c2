/*
 * Draws text into fixed-width cells at the column and row set by MoveTo, one character per cell,
 * advancing the column after each; the Put with a background fills the whole run's cells before
 * drawing.
 */
#include "frontend/views/CellPainter.h"

#include <QFontMetrics>
#include <QPainter>

CellPainter::CellPainter(QPainter& a_painter, const FixedFont& a_font)
    : m_painter(a_painter), m_font(a_font), m_nAscent(QFontMetrics(a_font.font).ascent())
{
    m_painter.setFont(a_font.font);
}

void CellPainter::Put(const QString& a_strText, const QColor& a_fg, const QColor& a_bg)
{
    m_painter.fillRect(m_nColumn * m_font.charWidth, m_nRow * m_font.lineHeight,
                       int(a_strText.size()) * m_font.charWidth, m_font.lineHeight, a_bg);
    DrawCharacters(a_strText, a_fg);
}

void CellPainter::Put(const QString& a_strText, const QColor& a_fg)
{
    DrawCharacters(a_strText, a_fg);
}

void CellPainter::DrawCharacters(const QString& a_strText, const QColor& a_fg)
{
    m_painter.setPen(a_fg);
    // drawText places text by its baseline, so this is the cell row's top plus the ascent: row 2,
    // height 14, ascent 11 gives 39.
    const int baseline = m_nRow * m_font.lineHeight + m_nAscent;
    for (const QChar c : a_strText) {
        if (c != QLatin1Char(' ')) m_painter.drawText(m_nColumn * m_font.charWidth, baseline, QString(c));
        ++m_nColumn;
    }
}
