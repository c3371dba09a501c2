// CRegView: the CPU registers and flags as text in the fixed font, in hexadecimal or
// decimal ("ViewMode"); right-click for the "RegView" menu, double-click to edit.
#pragma once

#include <QString>
#include <QWidget>

#include "frontend/common/FixedFont.h"
#include "frontend/views/EditGate.h"

class Chip;
struct ViewState;

class CRegView : public QWidget {
    Q_OBJECT
public:
    enum { MODE_DECIMAL = 0, MODE_HEX = 1 };

    CRegView(Chip& a_chip, const FixedFont& a_font, QWidget* a_parent = nullptr);

    int Mode() const { return m_nMode; }
    void SetMode(int a_nMode); // repaints
    // The text the view paints now, lines separated by '\n'.
    QString Text() const;
    // While a run goes with live update: the copy of the machine to show (null: the chip).
    void ShowLiveState(const ViewState* a_pState) { m_pLive = a_pState; }
    // Asked before a double-click edit changes a register (unset: always allowed).
    void SetEditGate(EditGate a_gate) { m_fnEditGate = std::move(a_gate); }

protected:
    void paintEvent(QPaintEvent* a_event) override;
    void contextMenuEvent(QContextMenuEvent* a_event) override;
    void mouseDoubleClickEvent(QMouseEvent* a_event) override;

private:
    Chip& m_chip;
    const ViewState* m_pLive = nullptr;
    const FixedFont& m_font;
    int m_nMode = MODE_HEX;
    EditGate m_fnEditGate;
};
