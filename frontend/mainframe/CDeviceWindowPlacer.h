// CDeviceWindowPlacer: puts the device plug-ins' windows where they hide nothing, with
// the rules of WindowPlaces, on the real desktop.
//
// A window manager places and frames a window some time after it is shown; until then
// a window's frame is only its client area. So each step waits until the window it is
// measured against has its frame (or a short while, on platforms that never frame
// windows), then goes on from the frame as the window manager made it.
//
// At start-up: the LCD window takes its stored place, kept on a screen that exists, or,
// on a first start, the place to the right of the main window's frame; then "&View LCD"
// shows it with the keys under it; once the LCD is framed the keys move directly under
// its frame. The display controller's window, on its first showing in a run of the
// program, takes its stored place kept on a screen, or, without one, the place under the
// keys or beside the LCD.
//
// Runs on the GUI thread; reaches the plug-ins only through their ISimIOView interfaces.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class PluginBinding;
class QMainWindow;
class QTimer;
class QWidget;
struct ISimIOView;
struct DesktopLayout;

class CDeviceWindowPlacer : public QObject {
public:
    // How long a window may take to get its frame before it is taken as it is.
    static constexpr int FRAME_WAIT_MS = 1500;

    CDeviceWindowPlacer(QMainWindow& a_main, const PluginBinding& a_plugins);

    // The start-up placement above. a_showLcd shows the LCD and its keys as "&View LCD"
    // does; a_done is called when every window has its place (at once where nothing waits).
    void ShowAtStart(std::function<void()> a_showLcd, std::function<void()> a_done = {});
    bool StartDone() const { return m_bStartDone; }

    // The keys' window under the LCD's frame as it is now (or beside it where the screen
    // has no room). The keys' window has no frame, so nothing tells when the window
    // manager has mapped it; one that maps it late may put it at a place of its own after
    // the move. For FRAME_WAIT_MS the place is checked and given again until the window
    // has stayed there; then a_then is called (at once where nothing waits).
    void PlaceKeysUnderLcd(std::function<void()> a_then = {});
    // Before the display controller's window is shown.
    void BeforeDisplayShown();

    // Calls a_then once a_pWindow has its frame from the window manager, or after
    // FRAME_WAIT_MS; at once on a platform that has no window manager.
    void WhenFramed(QWidget* a_pWindow, std::function<void()> a_then);

private:
    DesktopLayout Desktop() const;
    void PlaceLcd();
    QWidget* WindowOf(ISimIOView* a_pView) const;
    void HoldKeysAt(const QPoint& a_place, std::function<void()> a_then);

    QMainWindow& m_main;
    const PluginBinding& m_plugins;
    bool m_bStartDone = false;
    bool m_bDisplayPlaced = false;
    QPointer<QTimer> m_pKeyHold; // while the keys' place is being held
    std::function<void()> m_keyHoldThen;
};
