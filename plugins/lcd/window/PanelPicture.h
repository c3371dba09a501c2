// The panel's picture as the window shows it: the background of the backlight, then
// every dot in its level's colour where the panel model places it. Pixels between dots
// keep the background. A panel that is not connected shows its message instead.
#pragma once

#include <QImage>

#include "plugins/lcd/model/ColourSchemes.h"
#include "plugins/lcd/model/DotLevels.h"
#include "plugins/lcd/model/GrayPalette.h"

// 0x00BBGGRR to Qt's 0xAARRGGBB.
QRgb ToRgb(uint32_t a_colour);

struct PictureInput {
    PanelSnapshot panel;
    DotLevels dots;
    ColourSet colours;
    GrayPalette palette = {};
    std::string message;
};

QImage RenderPanelPicture(const PictureInput& a_input, QSize a_client);
