// Where the device windows go on a first start and how stored places are kept on a
// screen, on fake frame geometry (the tests under a real window manager are in
// wmtests/).
#include <gtest/gtest.h>

#include "frontend/mainframe/WindowPlaces.h"

namespace {

const QRect SCREEN(0, 0, 1280, 1024);

DesktopLayout Desktop(const QRect& a_main, int a_bandHeight = 80)
{
    return DesktopLayout{SCREEN, a_main, a_main.top() + a_bandHeight - 1};
}

TEST(WindowPlaces, TheLcdGoesRightOfTheMainFrameOrInsideTheScreenBelowTheBand)
{
    struct Case {
        QRect main;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(10, 20, 800, 600), QPoint(810, 20)},       // room on the right
        {QRect(0, 0, 1000, 700), QPoint(1000, 0)},        // just room: 1000 + 280 = 1280
        {QRect(0, 0, 1100, 700), QPoint(1000, 80)},       // no room: the screen's edge, below the band
        {QRect(100, 300, 1180, 700), QPoint(1000, 380)},  // the band starts lower with the window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceLcd(Desktop(c.main), QSize(280, 100)), c.expected) << c.main.x() << "," << c.main.width();
    }
}

TEST(WindowPlaces, TheKeysHangUnderTheLcdsFrameOrBesideIt)
{
    const DesktopLayout desktop = Desktop(QRect(0, 0, 800, 600));
    struct Case {
        QRect lcd;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(800, 0, 280, 100), QPoint(800, 100)},    // under
        {QRect(800, 964, 280, 60), QPoint(800, 904)},   // at the bottom: above
        {QRect(1000, 80, 280, 944), QPoint(1000, 20)},  // down to the bottom: above
        {QRect(1000, 0, 280, 1024), QPoint(840, 0)},    // screen high: to the left
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceKeys(desktop, c.lcd, QSize(160, 60)), c.expected) << c.lcd.y();
}

TEST(WindowPlaces, TheDisplayGoesUnderTheKeysOrBesideTheLcd)
{
    const DesktopLayout desktop = Desktop(QRect(0, 0, 800, 600));
    const QRect lcd(800, 0, 280, 100);
    EXPECT_EQ(PlaceDisplay(desktop, lcd, QRect(800, 100, 160, 60), QSize(200, 150)), QPoint(800, 160));
    // Keys that take no room: directly under the LCD.
    EXPECT_EQ(PlaceDisplay(desktop, lcd, QRect(), QSize(200, 150)), QPoint(800, 100));
    // No room under the keys: right of the LCD.
    EXPECT_EQ(PlaceDisplay(desktop, lcd, QRect(800, 100, 160, 900), QSize(190, 150)), QPoint(1080, 0));
}

TEST(WindowPlaces, NoDeviceWindowCoversTheBandOrAnotherAndEachStaysOnTheScreen)
{
    const QSize lcdSize(350, 130);
    const QSize keySize(240, 70);
    const QSize displaySize(400, 300);
    for (int width = 300; width <= 1280; width += 70) {
        for (int top = 0; top <= 400; top += 100) {
            const DesktopLayout desktop = Desktop(QRect(0, top, width, 600));
            const QRect band = MainBand(desktop);
            const QRect lcd(PlaceLcd(desktop, lcdSize), lcdSize);
            const QRect keys(PlaceKeys(desktop, lcd, keySize), keySize);
            const QRect display(PlaceDisplay(desktop, lcd, keys, displaySize), displaySize);
            for (const QRect& r : {lcd, keys, display}) {
                EXPECT_TRUE(SCREEN.contains(r)) << width << " " << top;
                EXPECT_FALSE(r.intersects(band)) << width << " " << top;
            }
            EXPECT_FALSE(lcd.intersects(keys)) << width << " " << top;
            EXPECT_FALSE(lcd.intersects(display)) << width << " " << top;
            EXPECT_FALSE(keys.intersects(display)) << width << " " << top;
        }
    }
}

TEST(WindowPlaces, AStoredPlaceOnAScreenThatIsGoneComesBack)
{
    const QList<QRect> one = {SCREEN};
    const QList<QRect> two = {SCREEN, QRect(1280, 0, 1920, 1080)};
    struct Case {
        QRect stored;
        QList<QRect> screens;
        QRect expected;
    };
    const Case cases[] = {
        {QRect(100, 100, 300, 200), one, QRect(100, 100, 300, 200)},     // on the screen
        {QRect(1240, 100, 300, 200), one, QRect(980, 100, 300, 200)},    // 40 pixels of title: too little
        {QRect(1200, 100, 300, 200), one, QRect(1200, 100, 300, 200)},   // 80 pixels: enough to take hold
        {QRect(2000, 300, 300, 200), one, QRect(980, 300, 300, 200)},    // the second monitor is gone
        {QRect(2000, 300, 300, 200), two, QRect(2000, 300, 300, 200)},   // and back
        {QRect(-500, -400, 300, 200), one, QRect(0, 0, 300, 200)},       // above and left of everything
        {QRect(100, 1020, 300, 200), one, QRect(100, 824, 300, 200)},    // title below the bottom edge
    };
    for (const Case& c : cases) EXPECT_EQ(KeepOnScreen(c.stored, c.screens), c.expected) << c.stored.x() << "," << c.stored.y();
    EXPECT_EQ(KeepOnScreen(QRect(5000, 5000, 10, 10), {}), QRect(5000, 5000, 10, 10));
}

} // namespace
