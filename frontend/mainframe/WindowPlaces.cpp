/*
 * Works out window frame places on plain rectangles. ChooseWindowPlace tries candidate top-left
 * corners in three passes of falling strictness, and uses MeetsAny to keep clear of the rectangles
 * to avoid. PlaceLcd, PlaceKeys and PlaceDisplay build those candidates in that order: each one
 * needs the frames placed before it, and each avoids MainBand plus those frames. KeepOnScreen
 * leaves a stored frame alone while enough of its title strip shows on some area; otherwise it
 * moves the frame into the nearest area with MoveInside.
 */
#include "frontend/mainframe/WindowPlaces.h"

#include <algorithm>
#include <climits>

namespace {

// How much of a title strip must be on a screen for the window to be taken hold of.
constexpr int TITLE_STRIP_HEIGHT = 20;
// The least visible width of the title strip; KeepOnScreen caps it at the frame's own width.
constexpr int GRIP_WIDTH = 48;

// Invalid rectangles are skipped, so an empty frame passed in for the avoid list blocks nothing.
bool MeetsAny(const QRect& a_rect, const std::vector<QRect>& a_avoid)
{
    return std::any_of(a_avoid.begin(), a_avoid.end(),
                       [&a_rect](const QRect& a_other) { return a_other.isValid() && a_rect.intersects(a_other); });
}

// Squared distance between two rectangles (0 when they meet).
long long Distance(const QRect& a_a, const QRect& a_b)
{
    // Qt's right() is inclusive, so a spanning x 0..99 and b starting at 103 give dx = 103 - 99 =
    // 4.
    const long long dx = std::max({0, a_b.left() - a_a.right(), a_a.left() - a_b.right()});
    const long long dy = std::max({0, a_b.top() - a_a.bottom(), a_a.top() - a_b.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QRect MoveInside(const QRect& a_rect, const QRect& a_area)
{
    QRect moved = a_rect;
    // Right and bottom are pulled in first so the left and top moves win. A 300-wide frame in area
    // 0..199 goes to -100..199, then back to 0..299.
    if (moved.right() > a_area.right()) moved.moveRight(a_area.right());
    if (moved.bottom() > a_area.bottom()) moved.moveBottom(a_area.bottom());
    if (moved.left() < a_area.left()) moved.moveLeft(a_area.left());
    if (moved.top() < a_area.top()) moved.moveTop(a_area.top());
    return moved;
}

QPoint ChooseWindowPlace(const std::vector<QPoint>& a_candidates, const QSize& a_size, const QRect& a_available,
                         const std::vector<QRect>& a_avoid)
{
    // First pass: an exact fit that needs no moving.
    for (const QPoint& candidate : a_candidates) {
        const QRect rect(candidate, a_size);
        if (a_available.contains(rect) && !MeetsAny(rect, a_avoid)) return candidate;
    }
    // Second pass: each candidate moved inside the area, accepted when it then meets nothing to
    // avoid.
    for (const QPoint& candidate : a_candidates) {
        const QRect rect = MoveInside(QRect(candidate, a_size), a_available);
        if (!MeetsAny(rect, a_avoid)) return rect.topLeft();
    }
    // Last resort overlaps whatever it must; it needs at least one candidate.
    return MoveInside(QRect(a_candidates.front(), a_size), a_available).topLeft();
}

QRect MainBand(const DesktopLayout& a_desktop)
{
    const QRect& main = a_desktop.mainFrame;
    // The max keeps the band at least one row tall when mainBandBottom lies above the frame's top,
    // as the default 0 does.
    return QRect(QPoint(main.left(), main.top()), QPoint(main.right(), std::max(main.top(), a_desktop.mainBandBottom)));
}

QPoint PlaceLcd(const DesktopLayout& a_desktop, const QSize& a_lcdFrame)
{
    const QRect& main = a_desktop.mainFrame;
    const QRect& screen = a_desktop.available;
    // The +1 is needed because bottom() is the band's last row.
    const int belowBand = MainBand(a_desktop).bottom() + 1;
    // The second x puts the frame's right edge on the screen's: right 1919 and width 400 give x
    // 1520.
    return ChooseWindowPlace({QPoint(main.right() + 1, main.top()),
                              QPoint(screen.right() - a_lcdFrame.width() + 1, belowBand)},
                             a_lcdFrame, screen, {MainBand(a_desktop)});
}

QPoint PlaceKeys(const DesktopLayout& a_desktop, const QRect& a_lcdFrame, const QSize& a_keyFrame)
{
    return ChooseWindowPlace({QPoint(a_lcdFrame.left(), a_lcdFrame.bottom() + 1),
                              QPoint(a_lcdFrame.left(), a_lcdFrame.top() - a_keyFrame.height()),
                              QPoint(a_lcdFrame.left() - a_keyFrame.width(), a_lcdFrame.top()),
                              QPoint(a_lcdFrame.right() + 1, a_lcdFrame.top())},
                             a_keyFrame, a_desktop.available, {MainBand(a_desktop), a_lcdFrame});
}

QPoint PlaceDisplay(const DesktopLayout& a_desktop, const QRect& a_lcdFrame, const QRect& a_keyFrame,
                    const QSize& a_displayFrame)
{
    // With no key frame, the display stacks directly under the LCD.
    const QRect& above = a_keyFrame.isEmpty() ? a_lcdFrame : a_keyFrame;
    return ChooseWindowPlace({QPoint(a_lcdFrame.left(), above.bottom() + 1),
                              QPoint(a_lcdFrame.right() + 1, a_lcdFrame.top()),
                              QPoint(a_lcdFrame.left() - a_displayFrame.width(), a_lcdFrame.top())},
                             a_displayFrame, a_desktop.available, {MainBand(a_desktop), a_lcdFrame, a_keyFrame});
}

QRect KeepOnScreen(const QRect& a_frame, const QList<QRect>& a_available)
{
    // With no screens known, the frame is returned unchanged.
    if (a_available.isEmpty()) return a_frame;
    const QRect strip(a_frame.topLeft(), QSize(a_frame.width(), std::min(a_frame.height(), TITLE_STRIP_HEIGHT)));
    const int grip = std::min(GRIP_WIDTH, a_frame.width());
    for (const QRect& area : a_available) {
        const QRect seen = strip.intersected(area);
        // The strip must show at least half of TITLE_STRIP_HEIGHT in height, or all of it when
        // shorter. A 15-row frame needs 10 rows.
        if (seen.width() >= grip && seen.height() >= std::min(strip.height(), TITLE_STRIP_HEIGHT / 2)) return a_frame;
    }
    const QRect* nearest = &a_available.front();
    long long best = LLONG_MAX;
    for (const QRect& area : a_available) {
        const long long d = Distance(a_frame, area);
        // The strict comparison keeps the earlier area on ties, so the first area wins when none
        // is nearer.
        if (d < best) {
            best = d;
            nearest = &area;
        }
    }
    return MoveInside(a_frame, *nearest);
}
