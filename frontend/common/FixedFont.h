// FixedFont: the fixed-pitch font every view of the debugger draws with, made once at
// start-up: 12 points, normal weight, the system's fixed-pitch family. The views lay out
// and hit-test in its character cells.
#pragma once

#include <QFont>

struct FixedFont {
    QFont font;
    int lineHeight = 0; // cell height: text height plus external leading
    int charWidth = 0;  // cell width: the average character width

    static FixedFont Create();
};
