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

    // How "Other..." asks for any colour, starting at a_start: true with the colour in
    // a_chosen on OK, false on Cancel.
    using OtherChooser = bool (*)(QWidget* a_pParent, uint32_t a_start, uint32_t& a_chosen);
    // Replaces the system's colour chooser (for tests); null puts it back.
    static void SetOtherChooser(OtherChooser a_chooser);

    // Opens under a_pAnchor, kept on the screen.
    void OpenBelow(const QWidget* a_pAnchor);
    void ChooseCell(int a_cell);
    void ChooseOther();

private:
    static bool SystemChooser(QWidget* a_pParent, uint32_t a_start, uint32_t& a_chosen);
    static inline OtherChooser s_otherChooser = &SystemChooser;

    ColourPopupPalette& m_palette;
    uint32_t m_current;
    Chosen m_chosen;
};
