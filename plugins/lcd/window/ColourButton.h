// CColourButton: a push button showing a framed swatch of its colour and a small
// drop-down arrow; a click opens the colour popup. The colour it holds is one of the
// custom colours and changes in place.
#pragma once

#include <QPushButton>

#include "plugins/lcd/model/ColourPopupPalette.h"

class CColourButton : public QPushButton {
public:
    CColourButton(const QString& a_label, uint32_t& a_colour, ColourPopupPalette& a_palette, QWidget* a_pParent);

    uint32_t Colour() const { return m_colour; }
    void SetColour(uint32_t a_colour);

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    void OpenPopup();

    uint32_t& m_colour;
    ColourPopupPalette& m_palette;
};
