// CellPainter: writes text into the fixed font's character cells, one character a cell,
// the position advancing as it writes. Every character sits exactly on its cell, so the
// views' hit tests (pointer position ÷ cell size) always land on what was drawn.
#pragma once

#include <QColor>
#include <QString>

#include "frontend/common/FixedFont.h"

class QPainter;

class CellPainter {
public:
    // a_painter's font is set to the fixed font.
    CellPainter(QPainter& a_painter, const FixedFont& a_font);

    void MoveTo(int a_nColumn, int a_nRow)
    {
        m_nColumn = a_nColumn;
        m_nRow = a_nRow;
    }
    // Fills the cells of a_strText with a_bg and draws the characters in a_fg.
    void Put(const QString& a_strText, const QColor& a_fg, const QColor& a_bg);
    // Draws the characters in a_fg over what is there.
    void Put(const QString& a_strText, const QColor& a_fg);

private:
    void DrawCharacters(const QString& a_strText, const QColor& a_fg);

    QPainter& m_painter;
    const FixedFont& m_font;
    int m_nAscent;
    int m_nColumn = 0;
    int m_nRow = 0;
};
