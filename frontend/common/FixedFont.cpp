/*
 * Builds the 12-point fixed-pitch font and takes its cell size from the font's metrics.
 */
#include "frontend/common/FixedFont.h"

#include <QFontDatabase>
#include <QFontMetrics>

FixedFont FixedFont::Create()
{
    FixedFont f;
    f.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    f.font.setFixedPitch(true);
    f.font.setPointSize(12);
    f.font.setWeight(QFont::Normal);
    const QFontMetrics metrics(f.font);
    f.lineHeight = metrics.height() + metrics.leading();
    f.charWidth = metrics.averageCharWidth();
    // If the metrics give no positive size, cells of 16 by 8 pixels are used.
    if (f.lineHeight <= 0) f.lineHeight = 16;
    if (f.charWidth <= 0) f.charWidth = 8;
    return f;
}
