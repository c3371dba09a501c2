// Window places on a real desktop: the debugger started under a window manager (openbox
// on a virtual display, see run-under-wm.sh), which places and frames its windows as it
// would for a user.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <optional>

#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CDeviceWindowPlacer.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "frontend/settings/FrameSettings.h"
#include "frontend/watch/CWatchView.h"
#include "host/PluginBinding.h"
#include "utility/LRecentFileList.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

constexpr int SETTLE_MS = 5000;

ISimIOView* View(DebuggerTestApp& a_debugger, PluginSlot a_slot)
{
    return a_debugger.App().Session().Plugins().View(a_slot);
}

QRect FrameOf(ISimIOView* a_pView)
{
    SimIORect rect{};
    if (!SIMIO_TRUE(SIMIO_CALL(a_pView, GetWindowRect, &rect))) return QRect();
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

QWidget* WindowOf(ISimIOView* a_pView)
{
    void* window = nullptr;
    SIMIO_CALL(a_pView, GetWindow, &window);
    return static_cast<QWidget*>(window);
}

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Starts the device windows as the program does and waits until they have their places.
void ShowDevices(DebuggerTestApp& a_debugger)
{
    CMainFrame& frame = a_debugger.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    bool done = false;
    frame.ShowDeviceWindowsAtStart([&done]() { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done]() { return done; }, SETTLE_MS));
    // The window manager's last moves.
    QTest::qWait(300);
}

// The band of the main window that holds its title bar, menu bar and toolbar.
QRect MainBand(CMainFrame& a_frame)
{
    const QRect frame = a_frame.frameGeometry();
    return QRect(frame.topLeft(), QPoint(frame.right(), a_frame.centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1));
}

void ExpectFramed(QWidget* a_pWindow)
{
    // Without a window manager the test would prove nothing.
    EXPECT_GT(a_pWindow->frameGeometry().height(), a_pWindow->geometry().height()) << "no window manager frames the windows";
}

TEST(Placement, FirstStartPutsTheDeviceWindowsBesideTheMainWindowWithoutOverlap)
{
    DebuggerTestApp debugger;
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    CMainFrame& frame = debugger.Frame();
    frame.LoadProject(DEMO_PROJECT);
    ShowDevices(debugger);
    ExpectFramed(&frame);

    ISimIOView* lcd = View(debugger, PluginSlot::Lcd);
    ISimIOView* keys = View(debugger, PluginSlot::Keyboard);
    ISimIOView* display = View(debugger, PluginSlot::Display);
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(lcd, IsVisible)));
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(keys, IsVisible)));
    ExpectFramed(WindowOf(lcd));
    frame.OnCommand(ID_VIEW_QV5820);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(display)));
    // A busy window manager carries out moves late: wait until the keys have arrived under
    // the LCD and the display controller's window has its frame.
    (void)QTest::qWaitFor([&]() { return FrameOf(keys).topLeft() == FrameOf(lcd).bottomLeft() + QPoint(0, 1); }, SETTLE_MS);
    (void)QTest::qWaitFor([&]() { return WindowOf(display)->frameGeometry() != WindowOf(display)->geometry(); }, SETTLE_MS);
    QTest::qWait(300);

    const QRect main = frame.frameGeometry();
    const QRect lcdFrame = FrameOf(lcd);
    const QRect keyFrame = FrameOf(keys);
    const QRect displayFrame = FrameOf(display);
    // The screen has room: the LCD stands right of the main window's frame, at its top;
    // the keys directly under the LCD's frame.
    EXPECT_EQ(lcdFrame.left(), main.right() + 1);
    EXPECT_EQ(lcdFrame.top(), main.top());
    EXPECT_EQ(keyFrame.left(), lcdFrame.left());
    EXPECT_EQ(keyFrame.top(), lcdFrame.bottom() + 1);
    for (const QRect& device : {lcdFrame, keyFrame, displayFrame}) {
        EXPECT_TRUE(Available().contains(device));
        EXPECT_FALSE(device.intersects(MainBand(frame)));
    }
    EXPECT_FALSE(lcdFrame.intersects(keyFrame));
    EXPECT_FALSE(displayFrame.intersects(lcdFrame));
    EXPECT_FALSE(displayFrame.intersects(keyFrame));
    EXPECT_FALSE(lcdFrame.intersects(main));
}

TEST(Placement, ThePlacesTheUserLeftWinAtTheNextStart)
{
    const QPoint lcdPlace(640, 520);
    QRect watchPlace;
    {
        DebuggerTestApp debugger;
        ASSERT_NE(debugger.App().MainFrame(), nullptr);
        CMainFrame& frame = debugger.Frame();
        frame.LoadProject(DEMO_PROJECT);
        ShowDevices(debugger);
        // Moves made by the user reach the windows from the window manager, not as a
        // move by the program.
        QWidget* lcd = WindowOf(View(debugger, PluginSlot::Lcd));
        lcd->windowHandle()->setFramePosition(lcdPlace);
        ASSERT_TRUE(QTest::qWaitFor([lcd, lcdPlace]() { return lcd->frameGeometry().topLeft() == lcdPlace; }, SETTLE_MS));

        frame.OnCommand(ID_VIEW_WATCH);
        CWatchView* watch = frame.WatchView();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(watch));
        QTest::qWait(200);
        const QPoint moved = watch->geometry().topLeft() + QPoint(-150, 120);
        watch->windowHandle()->setPosition(moved);
        ASSERT_TRUE(QTest::qWaitFor([watch, moved]() { return watch->geometry().topLeft() == moved; }, SETTLE_MS));
        EXPECT_FALSE(watch->testAttribute(Qt::WA_Moved));
        watchPlace = watch->geometry();
        EXPECT_TRUE(frame.close());
    }

    FrameSettings stored;
    LRecentFileList recent;
    LoadFrameSettings(stored, recent);
    ASSERT_TRUE(stored.watch.has_value());
    EXPECT_EQ(QRect(stored.watch->left, stored.watch->top, stored.watch->Width(), stored.watch->Height()), watchPlace);

    DebuggerTestApp debugger(false);
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    debugger.Frame().LoadProject(DEMO_PROJECT);
    ShowDevices(debugger);
    EXPECT_EQ(FrameOf(View(debugger, PluginSlot::Lcd)).topLeft(), lcdPlace);
    ISimIOView* keys = View(debugger, PluginSlot::Keyboard);
    EXPECT_EQ(FrameOf(keys).top(), FrameOf(View(debugger, PluginSlot::Lcd)).bottom() + 1);
}

TEST(Placement, AStoredPlaceOnAScreenThatIsGoneComesBackInside)
{
    WipeSettings();
    {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_GLIMRA);
        key.SetDword("Mx1", 6000);
        key.SetDword("Mx2", 6300);
        key.SetDword("My1", 3000);
        key.SetDword("My2", 3100);
        key.SetDword("ColorNumber", 0);
    }
    DebuggerTestApp debugger(false);
    ASSERT_NE(debugger.App().MainFrame(), nullptr);
    debugger.Frame().LoadProject(DEMO_PROJECT);
    ShowDevices(debugger);
    const QRect lcd = FrameOf(View(debugger, PluginSlot::Lcd));
    EXPECT_TRUE(Available().contains(lcd)) << lcd.x() << "," << lcd.y();
}

} // namespace
