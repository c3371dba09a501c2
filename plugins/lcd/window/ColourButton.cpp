/*
 * Draws a push button as a framed swatch of the colour it refers to, with a small down arrow, and
 * on a click opens a CColourPopup whose choice comes back through SetColour.
 */
#include "plugins/lcd/window/ColourButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "plugins/lcd/window/ColourPopup.h"
#include "plugins/lcd/window/PanelPicture.h"

CColourButton::CColourButton(const QString& a_label, uint32_t& a_colour, ColourPopupPalette& a_palette,
                             QWidget* a_pParent)
    : QPushButton(a_pParent), m_colour(a_colour), m_palette(a_palette)
{
    setAccessibleName(a_label);
    setMinimumSize(48, 24);
    // Each click builds a fresh popup, so nothing about an earlier popup is kept in the button.
    connect(this, &QPushButton::clicked, this, [this] { OpenPopup(); });
}

void CColourButton::SetColour(uint32_t a_colour)
{
    m_colour = a_colour;
    update();
}

void CColourButton::OpenPopup()
{
    // The callback writes through m_colour, which is a reference, so the caller's colour changes
    // the moment a colour is chosen. The popup deletes itself when it closes.
    auto* popup = new CColourPopup(this, m_palette, m_colour, [this](uint32_t a_colour) { SetColour(a_colour); });
    popup->OpenBelow(this);
}

void CColourButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The label text is cleared so the style draws only the button's bevel; the swatch takes the
    // label's place, and the accessible name still carries it.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const int arrow = 8;
    // At the 48 x 24 minimum size the swatch is 27 x 14 at (5, 5), which leaves the right 16
    // pixels for the 8-pixel arrow drawn 5 pixels from the right edge.
    const QRect inner = rect().adjusted(5, 5, -(arrow + 8), -5);
    painter.fillRect(inner, QColor(ToRgb(m_colour)));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(inner.adjusted(0, 0, -1, -1));

    QStyleOption arrowOption;
    arrowOption.initFrom(this);
    arrowOption.rect = QRect(width() - arrow - 5, (height() - arrow) / 2, arrow, arrow);
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrowOption);
}
