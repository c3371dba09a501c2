// StackListModel: the 256 rows of the stack page for the stack check list, read from the
// chip whenever the view asks. Row i is the byte at 100H + i: column 0 its address
// ("100"-"1FF") with the stack-pointer image on row SP, column 1 its value ("%02X").
// Rows coloured by what the slot last held (StackSlotKinds): kind 0 keeps the list's
// colours; kinds 1-5 take their background, and their text colour while the byte is in
// use (above SP), else the text colour of kind 0 (used before, free now).
#pragma once

#include <QAbstractTableModel>
#include <QPixmap>

#include <array>
#include <cstdint>

#include "frontend/views/CStackCheckWnd.h"

class Chip;
struct ViewState;

class StackListModel : public QAbstractTableModel {
public:
    static constexpr int ROWS = 256;
    enum { COLUMN_ADDR = 0, COLUMN_VALUE = 1, COLUMNS = 2 };

    StackListModel(const Chip& a_chip, const StackColorTable& a_colors, QObject* a_parent = nullptr);

    int rowCount(const QModelIndex& a_parent = {}) const override;
    int columnCount(const QModelIndex& a_parent = {}) const override;
    QVariant data(const QModelIndex& a_index, int a_nRole) const override;
    QVariant headerData(int a_nSection, Qt::Orientation a_orientation, int a_nRole) const override;

    // Every row may have changed: the view asks again for what it shows.
    void Refresh();
    // While a run goes with live update: the copy of the machine to show (null: the chip).
    void ShowLiveState(const ViewState* a_pState) { m_pLive = a_pState; }
    // Image 0 (blank) and image 1 (the stack-pointer mark), 16 × 16.
    const QPixmap& Image(int a_nIndex) const { return m_images[a_nIndex != 0 ? 1 : 0]; }

private:
    const Chip& m_chip;
    const ViewState* m_pLive = nullptr;
    const StackColorTable& m_colors;
    std::array<QPixmap, 2> m_images;
};

// 0x00BBGGRR as a colour.
QColor ColorOfColorRef(uint32_t a_nColorRef);

// How far apart two 0x00BBGGRR colours are in lightness, 1 (the same) to 21 (black and
// white).
double ContrastRatio(uint32_t a_nFirst, uint32_t a_nSecond);
inline constexpr double MIN_FREE_TEXT_CONTRAST = 3.0;
// The text of a freed slot: the stored free colour (kind 0's text) where it reads on the
// slot's background, otherwise a light or a dark grey, whichever reads better. Grey marks
// the slot as free; the stored colours themselves are never changed.
uint32_t ReadableFreeText(uint32_t a_nText, uint32_t a_nBackground);
