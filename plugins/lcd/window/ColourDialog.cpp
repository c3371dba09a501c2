/*
 * Builds the scheme chooser: one radio per ready-made scheme showing a small preview, a last radio
 * for the custom scheme, and four colour buttons bound by reference to the custom colours. The
 * dialog opens with the scheme number in use checked. RunColourDialog runs it modally and, on OK,
 * hands the checked index to ApplySchemeSelection. The buttons write a_colours.custom as soon as a
 * colour is picked, before OK or Cancel is pressed.
 */
#include "plugins/lcd/window/ColourDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "plugins/lcd/model/GrayPalette.h"
#include "plugins/lcd/window/ColourButton.h"
#include "plugins/lcd/window/PanelPicture.h"

namespace {

// A scheme's picture: its lit background with a row of dots from off to fully on.
QPixmap SchemePicture(const ColourSet& a_scheme)
{
    constexpr int dot = 4;
    constexpr int gap = 1;
    const GrayPalette palette = BuildGrayPalette(a_scheme.f0, a_scheme.f1);
    // This makes 84 x 13 pixels: 16 dots of 4 pixels with 1-pixel gaps, starting 2 pixels in, for
    // example level 15 at x 77, and two rows at y 2 and 7.
    QPixmap picture(4 + 16 * (dot + gap), 4 + dot * 2 + gap);
    // The preview uses the lit background bk1.
    picture.fill(QColor(ToRgb(a_scheme.bk1)));
    QPainter painter(&picture);
    for (int level = 0; level < 16; ++level) {
        painter.fillRect(2 + level * (dot + gap), 2, dot, dot, QColor(ToRgb(palette[size_t(level)])));
        // The second row alternates fully off and fully on, with odd levels taking palette entry
        // 15.
        painter.fillRect(2 + level * (dot + gap), 2 + dot + gap, dot, dot,
                         QColor(ToRgb(palette[size_t(level % 2 ? 15 : 0)])));
    }
    return picture;
}

} // namespace

CColourDialog::CColourDialog(QWidget* a_pParent, ColourState& a_colours, ColourPopupPalette& a_palette)
    : QDialog(a_pParent)
{
    auto* layout = new QVBoxLayout(this);
    // A radio's index in m_radios is its scheme number, which Selection returns. Sibling radio
    // buttons are auto-exclusive in Qt, so at most one stays checked.
    for (uint32_t scheme = 0; scheme < SCHEME_COUNT; ++scheme) {
        auto* radio = new QRadioButton(this);
        const QPixmap picture = SchemePicture(SchemeColours(scheme));
        radio->setIcon(QIcon(picture));
        radio->setIconSize(picture.size());
        m_radios[scheme] = radio;
        layout->addWidget(radio);
    }
    m_radios[CUSTOM_SCHEME] = new QRadioButton("Ohter", this);
    layout->addWidget(m_radios[CUSTOM_SCHEME]);

    auto* grid = new QGridLayout;
    const char* labels[] = {"Normal BK", "Light BK", "Black LCD", "Light LCD"};
    // The order matches labels, and index i is what Button(i) returns.
    uint32_t* colours[] = {&a_colours.custom.bk0, &a_colours.custom.bk1, &a_colours.custom.f0, &a_colours.custom.f1};
    for (int i = 0; i < 4; ++i) {
        m_buttons[size_t(i)] = new CColourButton(labels[i], *colours[i], a_palette, this);
        grid->addWidget(m_buttons[size_t(i)], i, 0);
        grid->addWidget(new QLabel(labels[i], this), i, 1);
    }
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    Select(a_colours.colorNumber);
}

uint32_t CColourDialog::Selection() const
{
    // This returns the index of the first checked radio, or CUSTOM_SCHEME if none is checked.
    for (uint32_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i]->isChecked()) return i;
    }
    return CUSTOM_SCHEME;
}

void CColourDialog::Select(uint32_t a_scheme)
{
    // A scheme number past the last radio checks the custom radio instead.
    m_radios[a_scheme < m_radios.size() ? a_scheme : CUSTOM_SCHEME]->setChecked(true);
}

bool RunColourDialog(QWidget* a_pParent, ColourState& a_colours, ColourPopupPalette& a_palette)
{
    CColourDialog dialog(a_pParent, a_colours, a_palette);
    // Cancel or closing the dialog applies nothing and reports no repaint.
    if (dialog.exec() != QDialog::Accepted) return false;
    return ApplySchemeSelection(a_colours, dialog.Selection());
}
