// CLcdWindow: the LCD panel's own window, a tool window owned by the host's main window,
// with a caption and no close box. It paints the whole picture from the panel's current
// state on every paint, so a grab of the widget shows the panel even while hidden.
//
// The host's run thread changes the panel and asks for redraws; it never touches the
// widget. RequestSync only sets a flag and, on another thread, queues the work to the
// window's thread.
//
// A panel whose picture would pass LCD_MAX_PICTURE_PIXELS is not drawn: the window keeps
// a small size and says so, and the text goes to the host's log once per size.
#pragma once

#include <QWidget>
#include <atomic>

#include "plugins/lcd/model/ColourSchemes.h"
#include "plugins/lcd/model/GlimraSettings.h"
#include "plugins/lcd/model/GrayPalette.h"
#include "plugins/lcd/model/LcdPanel.h"
#include "plugins/lcd/window/PanelPicture.h"
#include "simio/SimIO.h"

inline constexpr char LCD_CAPTION[] = "LCD";
inline constexpr char LCD_LOG_SOURCE[] = "[LCD]";
// The window's client size while the picture is past the budget.
inline constexpr int32_t LCD_TOO_LARGE_WIDTH = 480;
inline constexpr int32_t LCD_TOO_LARGE_HEIGHT = 60;

class CLcdWindow : public QWidget {
public:
    // a_pLog may be null: nothing is logged.
    CLcdWindow(QWidget* a_pOwner, LcdPanel& a_panel, ColourState& a_colours, ISimIOMemory* a_pMemory,
               ISimIOLog* a_pLog);

    // Any thread: the size follows the panel and the picture is redrawn soon.
    void RequestSync();
    // Any thread: whether the window is shown.
    bool IsShown() const { return m_bShown.load(std::memory_order_relaxed); }

    // Window thread: colours changed (palette rebuilt, repaint).
    void ApplyColours();
    // Window thread: the size follows the panel (its rows, columns and dot geometry) now.
    void SyncGeometry();
    // The picture a paint draws now.
    QImage RenderPicture() const;
    // The window's rectangle on the screen, frame included (right and bottom exclusive).
    WindowRect ScreenRect() const;

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;
    void moveEvent(QMoveEvent* a_pEvent) override;
    void showEvent(QShowEvent* a_pEvent) override;
    void hideEvent(QHideEvent* a_pEvent) override;

private:
    LcdPanel& m_panel;
    ColourState& m_colours;
    ISimIOMemory* m_pMemory;
    ISimIOLog* m_pLog;
    GrayPalette m_palette = {};
    std::atomic<bool> m_bShown{false};
    std::atomic<bool> m_bSyncQueued{false};
    ClientSize m_shownSize{-1, -1}; // the panel's picture size the window last followed
    std::string m_strTooLarge;      // the text shown while that size is past the budget
};
