// CStackCheckWnd: the stack check tool window (caption "StackCheck"): the 256 bytes of the
// stack page in a list coloured by what each slot holds, and an "SP" button that scrolls
// to the stack pointer's row. Modeless, hidden until the main window shows it.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "frontend/common/FixedFont.h"

class Chip;
struct ViewState;
class QTableView;
class QPushButton;

// One slot kind's colours, 0x00BBGGRR.
struct StackColor {
    uint32_t background;
    uint32_t text;
};
using StackColorTable = std::array<StackColor, 6>;
// The colours of a first start.
StackColorTable DefaultStackColors();

class CStackCheckWnd : public QDialog {
    Q_OBJECT
public:
    CStackCheckWnd(Chip& a_chip, const FixedFont& a_font, QWidget* a_parent = nullptr);
    ~CStackCheckWnd() override;

    const StackColorTable& Colors() const { return m_colors; }
    void SetColors(const StackColorTable& a_colors); // redraws
    // Redraw the list from the chip's current state.
    void Redraw();
    // While a run goes with live update: the copy of the machine to show (null: the chip).
    void ShowLiveState(const ViewState* a_pState);
    // The "SP" button: scroll until row SP is visible.
    void ShowStackPointer();
    QTableView* List() const { return m_pList; }
    QPushButton* SpButton() const { return m_pSpButton; }

protected:
    void resizeEvent(QResizeEvent* a_event) override;

private:
    class Model;
    Chip& m_chip;
    StackColorTable m_colors;
    QTableView* m_pList = nullptr;
    QPushButton* m_pSpButton = nullptr;
    Model* m_pModel = nullptr;
};
