// CLcdWindow: the LCD panel's own window, a tool window owned by the host's main window,
// with a caption and no close box. It paints the whole picture from the panel's current
// state on every paint, so a grab of the widget shows the panel even while hidden.
//
// The host's run thread changes the panel and asks for redraws; it never touches the
// widget. RequestSync only sets a flag and, on another thread, queues the work to the
// window's thread.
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

class CLcdWindow : public QWidget {
public:
    CLcdWindow(QWidget* a_pOwner, LcdPanel& a_panel, ColourState& a_colours, ISimIOMemory* a_pMemory);

    // Any thread: the size follows the panel and the picture is redrawn soon.
    void RequestSync();
    // Any thread: whether the window is shown.
    bool IsShown() const { return m_bShown.load(std::memory_order_relaxed); }

    // Window thread: colours changed (palette rebuilt, repaint).
    void ApplyColours();
    // Window thread: the size follows the panel now.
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
    GrayPalette m_palette = {};
    std::atomic<bool> m_bShown{false};
    std::atomic<bool> m_bSyncQueued{false};
    int32_t m_shownWidth = -1;
    int32_t m_shownHeight = -1;
};
