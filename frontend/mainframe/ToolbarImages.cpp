/*
 * Paints the toolbar button pictures, the checked look of toggle buttons and the program icon with
 * QPainter on transparent pixmaps. ToolbarImage maps a command to one of the drawing functions
 * below and runs it on a pixmap of the toolbar image size. The drawings use coordinates from about
 * 0 to 16. DrawArrowHead is shared by every picture that needs an arrow. CheckableIcon adds a tick
 * over an image for the icon's On state, and ProgramIcon draws one chip design on a 32-unit grid
 * and scales it to three sizes.
 */
#include "frontend/mainframe/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "frontend/common/CommandIds.h"

namespace {

// Shared palette for the button pictures; colours used only once are written inline.
const QColor BLACK(0, 0, 0);
const QColor DARK_GRAY(96, 96, 96);
const QColor GRAY(160, 160, 160);
const QColor WHITE(255, 255, 255);
const QColor RED(208, 0, 0);
const QColor GREEN(0, 150, 0);
const QColor BLUE(0, 0, 200);
const QColor YELLOW(240, 200, 40);
const QColor NAVY(0, 0, 128);

void DrawOpenFolder(QPainter& p)
{
    // The folder's back with its tab, and the open front leaning over it.
    p.setPen(DARK_GRAY);
    // The darker back is drawn first so that the yellow front, drawn second, overlaps its lower
    // part.
    p.setBrush(QColor(200, 160, 40));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(1, 13)}));
    p.setBrush(YELLOW);
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
}

// The direction is normalised first, and the max with 1e-6 avoids a division by zero for a zero
// vector. n is the perpendicular to it. The triangle has its base 4 px behind the tip and is 6 px
// wide. For example, tip (4,13.5) and direction (0,1) give the corners (1,9.5) and (7,9.5).
void DrawArrowHead(QPainter& p, QPointF a_tip, QPointF a_direction, const QColor& a_color)
{
    const QPointF d = a_direction / std::max(1e-6, std::hypot(a_direction.x(), a_direction.y()));
    const QPointF n(-d.y(), d.x());
    // There is no pen, so the outline does not widen the head beyond its polygon.
    p.setPen(Qt::NoPen);
    p.setBrush(a_color);
    p.drawPolygon(QPolygonF({a_tip, a_tip - d * 4 + n * 3, a_tip - d * 4 - n * 3}));
}

void DrawReload(QPainter& p)
{
    // Two arrows chasing each other round a circle.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(GREEN, 2));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. Two 120° arcs starting at 30° and 210° leave two 60°
    // gaps, and the arrowheads sit at those gaps.
    const QRectF ring(3, 2.5, 10, 10);
    p.drawArc(ring, 30 * 16, 120 * 16);
    p.drawArc(ring, 210 * 16, 120 * 16);
    DrawArrowHead(p, QPointF(3.2, 6.0), QPointF(-0.3, 1), GREEN);
    DrawArrowHead(p, QPointF(12.8, 9.0), QPointF(0.3, -1), GREEN);
}

void DrawReset(QPainter& p)
{
    // The power symbol: a broken ring with a bar through the gap.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(RED, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 120° through 300°, leaving the 60° gap centred on the top (90°). The bar
    // at x = 8 is the ring's centre (2.5 + 11/2) and passes through that gap.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
}

void DrawStepInstruction(QPainter& p)
{
    // An arrow down from one instruction line to the next.
    p.setPen(DARK_GRAY);
    for (int y : {2, 12}) p.drawLine(8, y, 14, y);
    p.setPen(QPen(BLUE, 2));
    // The shaft stops at y = 9 and the head's base starts at 9.5 (13.5 − 4), so the two meet
    // without overlapping.
    p.drawLine(QPointF(4, 1), QPointF(4, 9));
    DrawArrowHead(p, QPointF(4, 13.5), QPointF(0, 1), BLUE);
}

void DrawStepBack(QPainter& p)
{
    // An arrow up from one instruction line to the one before.
    p.setPen(DARK_GRAY);
    for (int y : {2, 12}) p.drawLine(8, y, 14, y);
    p.setPen(QPen(BLUE, 2));
    // Mirror of DrawStepInstruction: the shaft runs from 13 up to 5, and the head's base is at 5.5
    // (tip 1.5 + 4).
    p.drawLine(QPointF(4, 5), QPointF(4, 13));
    DrawArrowHead(p, QPointF(4, 1.5), QPointF(0, -1), BLUE);
}

void DrawReverseRun(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 100, 0));
    p.setBrush(QColor(0, 180, 0));
    // The Run triangle turned round, with the tip at the left (x = 3) instead of the right.
    p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(3, 7.5), QPointF(12, 13)}));
}

void DrawStepOver(QPainter& p)
{
    // An arrow bending over the lines of a subroutine.
    p.setPen(DARK_GRAY);
    for (int y : {7, 9, 11}) p.drawLine(7, y, 13, y);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BLUE, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(3, 13));
    path.lineTo(3, 6);
    // The curve climbs over the three subroutine lines and ends at (14,4). The arrowhead below it
    // continues the curve down and to the right.
    path.cubicTo(3, 1, 13, 1, 14, 4);
    p.drawPath(path);
    DrawArrowHead(p, QPointF(14.5, 6.5), QPointF(0.4, 1), BLUE);
    p.setPen(QPen(BLUE, 1));
    // A short base under the start of the path marks the line the step starts from.
    p.drawLine(QPointF(1, 13.5), QPointF(5, 13.5));
}

void DrawRun(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 100, 0));
    p.setBrush(QColor(0, 180, 0));
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13, 7.5), QPointF(4, 13)}));
}

void DrawStop(QPainter& p)
{
    p.setPen(QColor(128, 0, 0));
    p.setBrush(RED);
    p.drawRect(3, 3, 9, 9);
}

void DrawSetPc(QPainter& p)
{
    // The program counter's arrow pointing at a line.
    p.setPen(DARK_GRAY);
    for (int y : {3, 7, 11}) p.drawLine(9, y, 15, y);
    p.setPen(QColor(150, 110, 0));
    p.setBrush(YELLOW);
    // A block arrow whose shaft spans x 0..3 between rows 5 and 9, and whose head widens from row
    // 2 to row 12 at x = 3 and ends at the tip (7,7).
    p.drawPolygon(QPolygon({QPoint(0, 5), QPoint(3, 5), QPoint(3, 2), QPoint(7, 7), QPoint(3, 12), QPoint(3, 9),
                            QPoint(0, 9)}));
}

void DrawBreakPoint(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 0, 0));
    p.setBrush(RED);
    p.drawEllipse(QRectF(3, 2.5, 10, 10));
}

// a_x shifts the whole glass sideways. Find passes 2 to centre it, and FindNext passes 0 to leave
// room for the arrow on the right.
void DrawMagnifier(QPainter& p, double a_x)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(DARK_GRAY, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(a_x + 1, 1.5, 7.5, 7.5));
    p.setPen(QPen(BLACK, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(a_x + 7.5, 8.5), QPointF(a_x + 10.5, 12.5));
}

void DrawFind(QPainter& p)
{
    DrawMagnifier(p, 2);
}

void DrawFindNext(QPainter& p)
{
    DrawMagnifier(p, 0);
    // DrawMagnifier turned antialiasing on. It is turned off here so that the 1-px line falls on
    // whole pixels and stays sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(BLUE, 1));
    p.drawLine(11, 3, 14, 3);
    DrawArrowHead(p, QPointF(15.5, 3.5), QPointF(1, 0), BLUE);
}

void DrawLcd(QPainter& p)
{
    // A dot-matrix panel in its frame.
    p.setPen(DARK_GRAY);
    p.setBrush(QColor(170, 190, 140));
    p.drawRect(0, 2, 15, 11);
    p.setPen(QColor(30, 50, 30));
    // Dots at every second pixel, in rows of different lengths, look like characters on the panel.
    for (int x = 2; x <= 13; x += 2) p.drawPoint(x, 5);
    for (int x = 2; x <= 9; x += 2) p.drawPoint(x, 7);
    for (int x = 2; x <= 11; x += 2) p.drawPoint(x, 10);
}

void DrawQv(QPainter& p)
{
    // A small screen with a picture on it: the display controller's window.
    p.setPen(DARK_GRAY);
    p.setBrush(BLACK);
    p.drawRect(0, 1, 15, 10);
    // Three coloured bars fill the 12-px-wide screen: x 2..6, 6..10 and 10..14.
    p.fillRect(2, 3, 4, 6, QColor(220, 40, 40));
    p.fillRect(6, 3, 4, 6, QColor(40, 180, 40));
    p.fillRect(10, 3, 4, 6, QColor(60, 90, 230));
    p.setPen(DARK_GRAY);
    // Two short lines under the screen form its stand.
    p.drawLine(5, 13, 10, 13);
    p.drawLine(7, 12, 8, 12);
}

void DrawRegister(QPainter& p)
{
    // A table of register rows with the letter R.
    p.setPen(DARK_GRAY);
    p.setBrush(WHITE);
    p.drawRect(0, 1, 15, 13);
    for (int y : {4, 7, 10}) p.drawLine(1, y, 14, y);
    p.drawLine(6, 1, 6, 14);
    p.setPen(NAVY);
    // Four navy value lines sit right of the column divider at x = 6, one in each row band (y 3,
    // 6, 9, 12).
    for (int y : {2, 5, 8, 11}) p.drawLine(8, y + 1, 13, y + 1);
    p.setPen(QPen(RED, 1));
    p.drawLine(2, 2, 2, 6);
    p.drawLine(2, 2, 4, 2);
    p.drawLine(4, 2, 4, 3);
}

void DrawWatch(QPainter& p)
{
    // Glasses: two lenses and the bridge.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BLACK, 1.5));
    p.setBrush(QColor(180, 220, 255));
    p.drawEllipse(QRectF(1, 5, 6, 6));
    p.drawEllipse(QRectF(9, 5, 6, 6));
    p.setBrush(Qt::NoBrush);
    // The upper half of a small ellipse between the lenses is the bridge. The two slanted lines
    // are the temples.
    p.drawArc(QRectF(6, 5, 4, 3), 0, 180 * 16);
    p.drawLine(QPointF(1, 7), QPointF(0, 3));
    p.drawLine(QPointF(15, 7), QPointF(16, 3));
}

void DrawStack(QPainter& p)
{
    // Slots piled up, the top one marked.
    p.setPen(DARK_GRAY);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 0 ? YELLOW : QColor(170, 200, 240));
        // The slot's top is 1 + 3i + i/2, which gives 1, 4, 8, 11. The integer division adds one
        // pixel of gap below the second slot. Only the top slot (i = 0) is yellow.
        p.drawRect(3, 1 + i * 3 + i / 2, 10, 2);
    }
    DrawArrowHead(p, QPointF(3, 2), QPointF(1, 0), RED);
}

} // namespace

QPixmap ToolbarImage(int a_nCommand)
{
    // Commands without a picture, for example ID_SIM_FREERUN, return a null QPixmap before any
    // pixmap is made.
    void (*draw)(QPainter&) = nullptr;
    switch (a_nCommand) {
    case ID_FILE_LOADPROJECTFILE: draw = &DrawOpenFolder; break;
    case ID_FILE_RELOADBINFILE: draw = &DrawReload; break;
    case ID_FILE_RESET: draw = &DrawReset; break;
    case ID_SIM_SINGLESTEP: draw = &DrawStepInstruction; break;
    case ID_SIM_STEPOVER: draw = &DrawStepOver; break;
    case ID_SIM_STEPBACK: draw = &DrawStepBack; break;
    case ID_SIM_REVERSERUN: draw = &DrawReverseRun; break;
    case ID_SIM_RUN: draw = &DrawRun; break;
    case ID_SIM_BREAK: draw = &DrawStop; break;
    case ID_SIM_SETPC: draw = &DrawSetPc; break;
    case ID_SIM_BREAKPOINT: draw = &DrawBreakPoint; break;
    case ID_SEARCH_FIND: draw = &DrawFind; break;
    case ID_SEARCH_FINDNEXT: draw = &DrawFindNext; break;
    case ID_LCD_VIEW: draw = &DrawLcd; break;
    case ID_VIEW_QV5820: draw = &DrawQv; break;
    case ID_VIEW_REGISTER: draw = &DrawRegister; break;
    case ID_VIEW_WATCH: draw = &DrawWatch; break;
    case ID_VIEW_STACKCHECK: draw = &DrawStack; break;
    default: return {};
    }
    QPixmap image(TOOLBAR_IMAGE_WIDTH, TOOLBAR_IMAGE_HEIGHT);
    // A new QPixmap's content is undefined, so it is cleared to transparent before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The plain image serves the Off state. A copy with a tick fills the On state for the Normal,
// Active and Selected modes, but not for Disabled.
QIcon CheckableIcon(const QPixmap& a_image)
{
    QIcon icon(a_image);
    QPixmap checked = a_image;
    QPainter p(&checked);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF tick({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 3)});
    // A light outline under the dark tick keeps it visible on dark and light images alike.
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
    p.setPen(QPen(QColor(0, 110, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
    // The painter is ended so the tick is fully drawn on the copy before the copy is added to the
    // icon.
    p.end();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) icon.addPixmap(checked, mode, QIcon::On);
    return icon;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size gets its own pixmap drawn from the same 32-unit design. At 16 px the scale is 0.5,
    // so a 5×2 pin becomes 2.5×1.
    for (int size : {16, 32, 48}) {
        QPixmap image(size, size);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        // Pins on both sides, the package, and its marking.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 190, 190));
        // Rows y = 7, 11, 15, 19 and 23 give five pins on each side of the package.
        for (int y = 7; y <= 23; y += 4) {
            p.drawRect(2, y, 5, 2);
            p.drawRect(25, y, 5, 2);
        }
        p.setBrush(QColor(40, 40, 48));
        p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
        p.setBrush(QColor(230, 180, 40));
        p.drawEllipse(QRectF(9, 6, 4, 4));
        p.setPen(QPen(QColor(0, 200, 90), 2.5));
        p.drawLine(QPointF(11, 14), QPointF(21, 14));
        p.drawLine(QPointF(16, 14), QPointF(16, 25));
        icon.addPixmap(image);
    }
    return icon;
}
