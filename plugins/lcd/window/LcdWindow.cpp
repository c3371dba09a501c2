#include "plugins/lcd/window/LcdWindow.h"

#include <QMetaObject>
#include <QPainter>
#include <QThread>

CLcdWindow::CLcdWindow(QWidget* a_pOwner, LcdPanel& a_panel, ColourState& a_colours, ISimIOMemory* a_pMemory,
                       ISimIOLog* a_pLog)
    : QWidget(a_pOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_panel(a_panel),
      m_colours(a_colours),
      m_pMemory(a_pMemory),
      m_pLog(a_pLog)
{
    setWindowTitle(LCD_CAPTION);
    // The picture covers the whole client area: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(100, 100, 100, 100);
    ApplyColours();
}

void CLcdWindow::RequestSync()
{
    if (QThread::currentThread() == thread()) {
        SyncGeometry();
        update();
        return;
    }
    // One queued call at a time, however often the run thread asks.
    if (m_bSyncQueued.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bSyncQueued.store(false);
            SyncGeometry();
            update();
        },
        Qt::QueuedConnection);
}

void CLcdWindow::ApplyColours()
{
    m_palette = BuildGrayPalette(m_colours.inUse.f0, m_colours.inUse.f1);
    update();
}

void CLcdWindow::SyncGeometry()
{
    // The dots' size and spacing count as much as their number: a project with other
    // dots needs another window for the same rows and columns.
    const ClientSize size = PanelClientSize(m_panel.Rows(), m_panel.Columns(), m_panel.Config());
    if (size.width == m_shownSize.width && size.height == m_shownSize.height) return;
    m_shownSize = size;
    if (PictureWithinBudget(size)) {
        m_strTooLarge.clear();
        setFixedSize(size.width, size.height);
        return;
    }
    m_strTooLarge = PictureTooLargeText(size);
    if (m_pLog != nullptr) SIMIO_CALL(m_pLog, Print, SIMIO_LOG_ERROR, LCD_LOG_SOURCE, "%s", m_strTooLarge.c_str());
    setFixedSize(LCD_TOO_LARGE_WIDTH, LCD_TOO_LARGE_HEIGHT);
}

QImage CLcdWindow::RenderPicture() const
{
    PictureInput input;
    input.panel = m_panel.Snapshot();
    input.colours = m_colours.inUse;
    input.palette = m_palette;
    // The snapshot may be newer than the size the window follows: its own size decides.
    const ClientSize picture = PanelClientSize(input.panel.rows, input.panel.columns, input.panel.config);
    if (!PictureWithinBudget(picture)) {
        input.panel.connected = false;
        input.message = PictureTooLargeText(picture);
    } else if (!input.panel.connected) {
        input.message = m_panel.Message();
    } else {
        uint8_t* memory = nullptr;
        int32_t size = 0;
        if (m_pMemory == nullptr || !SIMIO_TRUE(SIMIO_CALL(m_pMemory, GetMemory, &memory, &size))) {
            memory = nullptr;
            size = 0;
        }
        input.dots = ComputeDotLevels(input.panel, memory, size);
    }
    return RenderPanelPicture(input, size());
}

WindowRect CLcdWindow::ScreenRect() const
{
    const QRect frame = frameGeometry();
    return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CLcdWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, RenderPicture());
}

void CLcdWindow::moveEvent(QMoveEvent*)
{
    update();
}

void CLcdWindow::showEvent(QShowEvent*)
{
    m_bShown.store(true);
}

void CLcdWindow::hideEvent(QHideEvent*)
{
    m_bShown.store(false);
}
