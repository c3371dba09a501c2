// CColourPopup: the colour buttons' drop-down — 20 colour cells in 4 columns and 5 rows
// and "Other..." below. A click outside closes it with no change. Choosing a cell or
// another colour updates the shared palette's ranks and hands the colour on.
#pragma once

#include <QWidget>
#include <functional>

#include "plugins/lcd/model/ColourPopupPalette.h"

class QToolButton;

class CColourPopup : public QWidget {
public:
    using Chosen = std::function<void(uint32_t)>;

    CColourPopup(QWidget* a_pParent, ColourPopupPalette& a_palette, uint32_t a_current, Chosen a_chosen);

    // Opens under a_pAnchor, kept on the screen.
    void OpenBelow(const QWidget* a_pAnchor);
    void ChooseCell(int a_cell);
    void ChooseOther();

private:
    ColourPopupPalette& m_palette;
    uint32_t m_current;
    Chosen m_chosen;
};
