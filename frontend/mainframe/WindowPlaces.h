// WindowPlaces: where a window goes on the desktop, worked out on plain rectangles so that
// it can be tested without a window manager. Every rectangle here is a window's frame
// (title bar and border included) in screen coordinates.
//
// The device windows on a first start: the LCD to the right of the main window's frame,
// the keys directly under the LCD's frame, the display controller under the keys; where
// the screen has no room for a place, the next candidate, and at worst the first one
// moved inside the screen's available area. None of them ever covers the main window's
// title bar, menu bar or toolbar, nor a device window placed before it.
//
// Stored places: a window whose stored place lies on no screen that exists now (a monitor
// since removed, a smaller desktop) is brought back inside an available area, so that its
// title bar can be reached.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// a_rect moved (not resized) so that it lies inside a_area; a rectangle larger than the
// area keeps its top-left corner inside it.
QRect MoveInside(const QRect& a_rect, const QRect& a_area);

// The first candidate whose frame of a_size lies inside a_available and meets none of
// a_avoid; else the first candidate that does so once moved inside; else the first
// candidate moved inside. a_candidates must not be empty.
QPoint ChooseWindowPlace(const std::vector<QPoint>& a_candidates, const QSize& a_size, const QRect& a_available,
                         const std::vector<QRect>& a_avoid);

// What the first-start placement needs to know of the desktop.
struct DesktopLayout {
    QRect available;  // the main window's screen, less panels and docks
    QRect mainFrame;  // the main window's frame
    int mainBandBottom = 0; // the last screen row of its title bar, menu bar and toolbar
};

// The band of the main window that no device window may cover.
QRect MainBand(const DesktopLayout& a_desktop);

// The LCD window's frame place: to the right of the main window, else at the screen's
// right edge below the main window's band.
QPoint PlaceLcd(const DesktopLayout& a_desktop, const QSize& a_lcdFrame);
// The key window's place: under the LCD, else above it, to its left or to its right.
QPoint PlaceKeys(const DesktopLayout& a_desktop, const QRect& a_lcdFrame, const QSize& a_keyFrame);
// The display controller's place: under the keys (or the LCD when the keys take no room),
// else to the right of the LCD, else to its left.
QPoint PlaceDisplay(const DesktopLayout& a_desktop, const QRect& a_lcdFrame, const QRect& a_keyFrame,
                    const QSize& a_displayFrame);

// a_frame itself when enough of its title strip lies on one of a_available for the user
// to take hold of it; otherwise moved inside the area nearest to it (the first one when
// none is given any nearer).
QRect KeepOnScreen(const QRect& a_frame, const QList<QRect>& a_available);
