/*
 * Places the device plug-ins' windows in steps that each wait for the window manager's frame.
 * WhenFramed polls a window until its frame geometry differs from its client geometry, or until
 * FRAME_WAIT_MS has passed. ShowAtStart chains three steps: place the LCD, show it, then put the
 * keys under its frame. Pure rules from WindowPlaces turn the Desktop snapshot and the measured
 * frames into points, which are handed to the plug-ins through MoveTo. HoldKeysAt keeps the keys'
 * window in place against a window manager that maps it late; m_pKeyHold and m_keyHoldThen hold
 * the one hold in progress.
 */
#include "frontend/mainframe/CDeviceWindowPlacer.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "frontend/mainframe/WindowPlaces.h"
#include "frontend/settings/DevicePlaceSettings.h"
#include "host/PluginBinding.h"
#include "utility/SettingsTree.h"

namespace {

// Each wait polls at this interval, so a wait of FRAME_WAIT_MS is at most 75 polls.
constexpr int FRAME_POLL_MS = 20;
// How many checks in a row the keys' window must be found at its place.
constexpr int KEY_HOLD_POLLS = 5;

QRect ToQRect(const SimIORect& a_rect)
{
    // SimIORect's right and bottom lie just outside the rectangle, while QRect's corner points lie
    // inside it. For example, left 10 and right 110 give a QRect 100 pixels wide.
    return QRect(QPoint(a_rect.left, a_rect.top), QPoint(a_rect.right - 1, a_rect.bottom - 1));
}

// The frame of a device window as its plug-in tells it; empty when hidden or unknown.
QRect FrameOf(ISimIOView* a_pView)
{
    SimIORect rect{};
    if (a_pView == nullptr || !SIMIO_TRUE(SIMIO_CALL(a_pView, GetWindowRect, &rect))) return QRect();
    return ToQRect(rect);
}

bool IsShown(ISimIOView* a_pView)
{
    return a_pView != nullptr && SIMIO_TRUE(SIMIO_CALL(a_pView, IsVisible));
}

QList<QRect> AvailableAreas()
{
    QList<QRect> areas;
    // One available area per screen, so a stored place can be kept on any screen and not only on
    // the main window's.
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    return areas;
}

bool HasFrame(const QWidget* a_pWindow)
{
    // Before the window manager decorates a window, the two rectangles are equal.
    return a_pWindow->frameGeometry() != a_pWindow->geometry();
}

// The frame a window of a_client size gets from the window manager, judged by the main
// window's borders (tool windows carry the same decorations).
QSize FrameSizeFor(const QSize& a_client, const QWidget& a_main)
{
    const QRect frame = a_main.frameGeometry();
    const QRect client = a_main.geometry();
    // The main window's border widths are added to the client size. For example, a frame of 820 by
    // 640 around a client of 800 by 600 turns a 300 by 200 client into a 320 by 240 frame.
    return a_client + QSize(frame.width() - client.width(), frame.height() - client.height());
}

} // namespace

CDeviceWindowPlacer::CDeviceWindowPlacer(QMainWindow& a_main, const PluginBinding& a_plugins)
    : QObject(&a_main), m_main(a_main), m_plugins(a_plugins)
{
}

void CDeviceWindowPlacer::WhenFramed(QWidget* a_pWindow, std::function<void()> a_then)
{
    // With no window manager to wait for, with no window, or with a frame already there, the
    // continuation runs at once.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") || a_pWindow == nullptr ||
        HasFrame(a_pWindow)) {
        a_then();
        return;
    }
    auto* timer = new QTimer(this);
    auto waited = std::make_shared<int>(0);
    // A QPointer, so a window destroyed while being waited for ends the wait on the next poll
    // instead of being read.
    QPointer<QWidget> window(a_pWindow);
    connect(timer, &QTimer::timeout, this, [timer, waited, window, then = std::move(a_then)]() {
        *waited += FRAME_POLL_MS;
        // Keeps polling only while the window lives, is still unframed and the time allowed is not
        // used up; in every other case the timer goes and a_then runs once.
        if (window != nullptr && !HasFrame(window) && *waited < FRAME_WAIT_MS) return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start(FRAME_POLL_MS);
}

DesktopLayout CDeviceWindowPlacer::Desktop() const
{
    DesktopLayout desktop;
    const QScreen* screen = m_main.screen();
    desktop.available = screen != nullptr ? screen->availableGeometry() : QRect();
    desktop.mainFrame = m_main.frameGeometry();
    // The central widget's top: above it are the title bar, the menu bar and the toolbar.
    const QWidget* central = m_main.centralWidget();
    // The band ends one pixel above the central widget's top in global coordinates; without a
    // central widget, the main window's client top is used.
    desktop.mainBandBottom = central != nullptr ? central->mapToGlobal(QPoint(0, 0)).y() - 1 : m_main.geometry().top();
    return desktop;
}

QWidget* CDeviceWindowPlacer::WindowOf(ISimIOView* a_pView) const
{
    void* window = nullptr;
    if (a_pView == nullptr || !SIMIO_TRUE(SIMIO_CALL(a_pView, GetWindow, &window))) return nullptr;
    return static_cast<QWidget*>(window);
}

void CDeviceWindowPlacer::ShowAtStart(std::function<void()> a_showLcd, std::function<void()> a_done)
{
    auto finish = [this, a_done]() {
        m_bStartDone = true;
        if (a_done) a_done();
    };
    WhenFramed(&m_main, [this, a_showLcd, finish]() {
        ISimIOView* lcd = m_plugins.View(PluginSlot::Lcd);
        // An LCD that is already showing is left where it is, and so are its keys.
        if (IsShown(lcd)) {
            finish();
            return;
        }
        PlaceLcd();
        a_showLcd();
        // The keys are measured against the LCD's frame, so this step waits until the LCD's window
        // is framed.
        WhenFramed(WindowOf(lcd), [this, finish]() {
            if (IsShown(m_plugins.View(PluginSlot::Keyboard))) PlaceKeysUnderLcd(finish);
            else finish();
        });
    });
}

void CDeviceWindowPlacer::PlaceLcd()
{
    ISimIOView* lcd = m_plugins.View(PluginSlot::Lcd);
    QWidget* window = WindowOf(lcd);
    if (window == nullptr) return;
    QRect frame = FrameOf(lcd);
    // With a stored place, the top-left corner is taken from the LCD's current frame and only the
    // size is recomputed from the client size.
    if (HasStoredDevicePlace(REG_KEY_GLIMRA)) {
        // The user's place wins; it only has to be on a screen that is there.
        frame.setSize(FrameSizeFor(window->size(), m_main));
        frame = KeepOnScreen(frame, AvailableAreas());
    } else {
        const QSize size = FrameSizeFor(window->size(), m_main);
        // Without a stored place, the point comes from the desktop layout and the frame size the
        // LCD will have once decorated.
        frame = QRect(::PlaceLcd(Desktop(), size), size);
    }
    SIMIO_CALL(lcd, MoveTo, frame.left(), frame.top());
}

void CDeviceWindowPlacer::PlaceKeysUnderLcd(std::function<void()> a_then)
{
    ISimIOView* lcd = m_plugins.View(PluginSlot::Lcd);
    ISimIOView* keys = m_plugins.View(PluginSlot::Keyboard);
    const QRect lcdFrame = FrameOf(lcd);
    const QRect keyFrame = FrameOf(keys);
    // If either window has no known frame, nothing is moved, but the caller still hears the end.
    if (lcdFrame.isNull() || keyFrame.isNull()) {
        if (a_then) a_then();
        return;
    }
    const QPoint place = ::PlaceKeys(Desktop(), lcdFrame, keyFrame.size());
    SIMIO_CALL(keys, MoveTo, place.x(), place.y());
    HoldKeysAt(place, std::move(a_then));
}

void CDeviceWindowPlacer::HoldKeysAt(const QPoint& a_place, std::function<void()> a_then)
{
    // A newer place replaces the one being held (whose caller still hears the end).
    if (m_pKeyHold != nullptr) {
        m_pKeyHold->stop();
        m_pKeyHold->deleteLater();
        // The replaced hold's continuation runs here, so every caller's continuation runs exactly
        // once.
        if (m_keyHoldThen) m_keyHoldThen();
        m_keyHoldThen = nullptr;
    }
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        if (a_then) a_then();
        return;
    }
    m_keyHoldThen = std::move(a_then);
    auto* timer = new QTimer(this);
    m_pKeyHold = timer;
    auto waited = std::make_shared<int>(0);
    auto stayed = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, this, [this, timer, waited, stayed, a_place]() {
        *waited += FRAME_POLL_MS;
        ISimIOView* keys = m_plugins.View(PluginSlot::Keyboard);
        const QWidget* window = WindowOf(keys);
        const QRect frame = FrameOf(keys);
        // Until the window manager has mapped the window its place may still change.
        const bool mapped = window != nullptr && window->windowHandle() != nullptr && window->windowHandle()->isExposed();
        // The hold ends when the keys' frame is lost, when time runs out, or when the mapped
        // window has been found at the place five polls in a row. The counter only advances while
        // the window is mapped and in place.
        if (frame.isNull() || *waited >= FRAME_WAIT_MS ||
            (mapped && frame.topLeft() == a_place && ++*stayed >= KEY_HOLD_POLLS)) {
            timer->stop();
            timer->deleteLater();
            // The continuation is moved out before it is called, so a hold started from inside it
            // is not cleared by this one.
            std::function<void()> then = std::move(m_keyHoldThen);
            m_keyHoldThen = nullptr;
            if (then) then();
            return;
        }
        // A window that drifted starts its count again and is moved back.
        if (frame.topLeft() != a_place) {
            *stayed = 0;
            SIMIO_CALL(keys, MoveTo, a_place.x(), a_place.y());
        }
    });
    timer->start(FRAME_POLL_MS);
}

void CDeviceWindowPlacer::BeforeDisplayShown()
{
    // Set before any check, so the display window is placed at most once per CDeviceWindowPlacer,
    // even if it had no window on that first call.
    if (m_bDisplayPlaced) return;
    m_bDisplayPlaced = true;
    ISimIOView* display = m_plugins.View(PluginSlot::Display);
    QWidget* window = WindowOf(display);
    if (window == nullptr) return;
    const QSize size = FrameSizeFor(window->size(), m_main);
    QRect frame(FrameOf(display).topLeft(), size);
    if (HasStoredDevicePlace(REG_KEY_VANTOR)) {
        frame = KeepOnScreen(frame, AvailableAreas());
    } else {
        ISimIOView* keys = m_plugins.View(PluginSlot::Keyboard);
        // When the LCD is hidden, a one-pixel rectangle at the main frame's top-right corner
        // stands in for it; when the keys are hidden, an empty rectangle is passed.
        const QRect lcdFrame = IsShown(m_plugins.View(PluginSlot::Lcd)) ? FrameOf(m_plugins.View(PluginSlot::Lcd))
                                                                         : QRect(m_main.frameGeometry().topRight(), QSize(1, 1));
        const QRect keyFrame = IsShown(keys) ? FrameOf(keys) : QRect();
        frame.moveTopLeft(::PlaceDisplay(Desktop(), lcdFrame, keyFrame, size));
    }
    SIMIO_CALL(display, MoveTo, frame.left(), frame.top());
}
