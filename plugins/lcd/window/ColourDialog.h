// CColourDialog: chooses the scheme in use — five ready-made schemes, each shown by a
// small picture, and "Ohter" for the custom colours held by four colour buttons.
#pragma once

#include <QDialog>
#include <array>

#include "plugins/lcd/model/ColourPopupPalette.h"
#include "plugins/lcd/model/ColourSchemes.h"

class QRadioButton;
class CColourButton;

class CColourDialog : public QDialog {
public:
    CColourDialog(QWidget* a_pParent, ColourState& a_colours, ColourPopupPalette& a_palette);

    uint32_t Selection() const;
    void Select(uint32_t a_scheme);
    CColourButton* Button(int a_index) const { return m_buttons[size_t(a_index)]; }

private:
    std::array<QRadioButton*, SCHEME_COUNT + 1> m_radios = {};
    std::array<CColourButton*, 4> m_buttons = {};
};

// Runs the dialog modally; on OK applies the selection. True when the colours in use
// were recomputed and the window must repaint.
bool RunColourDialog(QWidget* a_pParent, ColourState& a_colours, ColourPopupPalette& a_palette);
