/*
 * Implements the picture window. On construction it restores the saved placement, fixes its size
 * to the frame the source reports, and starts a timer that asks for a repaint only while the
 * window is visible. Each paint renders the source's current frame at the dot size into an RGB32
 * image and draws it at the origin. On destruction the outer frame rectangle is saved back.
 */
#include "plugins/display/window/QvWindow.h"

#include <QImage>
#include <QPainter>

#include "plugins/display/model/QvPicture.h"
#include "plugins/display/model/QvPlacement.h"

namespace {

// 0x00BBGGRR to Qt's 0xAARRGGBB.
QRgb ToQRgb(uint32_t a_bgr)
{
    return qRgb(int(a_bgr & 0xFF), int((a_bgr >> 8) & 0xFF), int((a_bgr >> 16) & 0xFF));
}

} // namespace

QvWindow::QvWindow(QWidget* a_pOwner, FrameSource a_source, FailureSink a_failure)
    : QWidget(a_pOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_source(std::move(a_source)), m_failure(std::move(a_failure))
{
    setWindowTitle(QStringLiteral("QV5820"));
    // The picture covers every pixel: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (std::optional<SimIORect> place = LoadQvPlacement())
        setGeometry(place->left, place->top, place->right - place->left, place->bottom - place->top);
    // This runs after setGeometry, so the saved size gives way to the picture's size and only the
    // saved position remains.
    FitToPicture();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isVisible()) update();
    });
    StartRepaint(DEFAULT_INTERVAL_MS);
}

QvWindow::~QvWindow()
{
    m_timer.stop();
    // frameGeometry includes the window decorations, and it is stored as right = left + width and
    // bottom = top + height.
    const QRect frame = frameGeometry();
    SaveQvPlacement(SimIORect{frame.left(), frame.top(), frame.left() + frame.width(),
                              frame.top() + frame.height()});
}

void QvWindow::SetDotSize(int a_size)
{
    m_size = a_size;
    FitToPicture();
}

void QvWindow::FitToPicture()
{
    const QvFrame frame = m_source();
    setFixedSize(int(frame.columns) * m_size, int(frame.rows) * m_size);
}

void QvWindow::StartRepaint(int a_intervalMs)
{
    m_timer.start(a_intervalMs);
}

void QvWindow::paintEvent(QPaintEvent*)
{
    const QvPixels picture = RenderQvPicture(m_source(), m_size);
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // QImage comes back null when its pixels can't be allocated or a side is zero. The text is
    // then reported and nothing is drawn.
    if (image.isNull()) {
        m_failure("Can't lock DDR of line surface");
        return;
    }
    for (int y = 0; y < picture.height; ++y) {
        // In Format_RGB32 each scanline is a row of QRgb values, so the pixels are written
        // straight into the image.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) line[x] = ToQRgb(picture.At(x, y));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
