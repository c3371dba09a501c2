/*
 * Renders the panel into an RGB32 image exactly the client size. It first fills the image with the
 * backlight's background, then draws either the message text in f1 or one rectangle per dot, sized
 * dotWidth by dotHeight, at the place PlaceDot gives it, in its level's palette colour.
 */
#include "plugins/lcd/window/PanelPicture.h"

#include <QPainter>

QRgb ToRgb(uint32_t a_colour)
{
    return qRgb(int(a_colour & 0xFF), int((a_colour >> 8) & 0xFF), int((a_colour >> 16) & 0xFF));
}

QImage RenderPanelPicture(const PictureInput& a_input, QSize a_client)
{
    QImage image(a_client, QImage::Format_RGB32);
    // An empty client size yields a null image, which is returned without painting.
    if (image.isNull()) return image;
    const ColourSet& colours = a_input.colours;
    // Only backlight value 1 selects bk1; any other value gives bk0.
    image.fill(ToRgb(a_input.panel.backlight == 1 ? colours.bk1 : colours.bk0));

    QPainter painter(&image);
    if (!a_input.panel.connected) {
        painter.setPen(ToRgb(colours.f1));
        painter.drawText(QRect(QPoint(0, 0), a_client), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(a_input.message));
        return image;
    }
    const LcdMatrixConfig& config = a_input.panel.config;
    const ClientSize client{a_client.width(), a_client.height()};
    // The loop bounds come from the computed dot levels, not from the panel snapshot.
    for (int32_t r = 0; r < a_input.dots.rows; ++r) {
        for (int32_t c = 0; c < a_input.dots.columns; ++c) {
            const DotOrigin at = PlaceDot(r, c, config, client);
            painter.fillRect(at.x, at.y, config.dotWidth, config.dotHeight,
                             QColor(ToRgb(a_input.palette[a_input.dots.At(r, c)])));
        }
    }
    return image;
}
