/*
 * Draws the listing's mark images at run time on a transparent square. The blank image stays
 * empty. Both break point images get a dark-rimmed red disc with a small pink highlight, and the
 * condition image adds a yellow centre.
 */
#include "frontend/listing/ListingImages.h"

#include <QPainter>

QPixmap MakeListingImage(ListingImage a_image)
{
    QPixmap pixmap(LISTING_IMAGE_SIZE, LISTING_IMAGE_SIZE);
    pixmap.fill(Qt::transparent);
    if (a_image == LISTING_IMAGE_BREAKPOINT || a_image == LISTING_IMAGE_CONDITION) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(96, 0, 0), 1.5));
        painter.setBrush(QColor(220, 0, 0));
        // The 2.5-pixel inset keeps the disc and its 1.5-pixel rim inside the square, spanning
        // 1.75 to 14.25 of 16 pixels.
        painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 150, 150));
        painter.drawEllipse(QRectF(5, 5, 3.5, 3.5)); // a highlight, so it reads as a dot
        if (a_image == LISTING_IMAGE_CONDITION) {
            painter.setBrush(QColor(255, 230, 0));
            painter.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        }
    }
    return pixmap;
}
