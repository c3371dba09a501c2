// CMemDump: a hex dump of the 64 KB chip memory, 16 bytes a row, with the bytes that
// differ from the last snapshot in the changed colours. Scroll bar 0-30000 over the whole
// address space; right-click goes to an address, double-click edits a byte through
// WriteByte. The main window has two of them, each with its own state.
#pragma once

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>

#include "frontend/common/FixedFont.h"
#include "frontend/views/EditGate.h"

class Chip;
struct ViewState;
class INotifier;

class CMemDump : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int SCROLL_MAX = 30000;

    CMemDump(Chip& a_chip, const FixedFont& a_font, INotifier& a_notifier, QWidget* a_parent = nullptr);
    ~CMemDump() override;

    // Copy the chip memory as the "before" image of changed bytes.
    void Snapshot();
    // While a run goes with live update: the copy of the machine to show (null: the chip).
    void ShowLiveState(const ViewState* a_pState) { m_pLive = a_pState; }
    // Repaint at once (not only invalidate).
    void RepaintNow();

    uint32_t TopAddr() const { return m_nTopAddr; }
    // Go to a_addr rounded down to 16 (the go-to rule), thumb set, repainted.
    void GoTo(uint32_t a_addr);
    // Rows that fit: client height / cell height.
    int Rows() const;
    // Asked before a double-click edit writes a byte (unset: always allowed).
    void SetEditGate(EditGate a_gate) { m_fnEditGate = std::move(a_gate); }

protected:
    void paintEvent(QPaintEvent* a_event) override;
    void scrollContentsBy(int a_dx, int a_dy) override;
    void contextMenuEvent(QContextMenuEvent* a_event) override;
    void mouseDoubleClickEvent(QMouseEvent* a_event) override;
    void resizeEvent(QResizeEvent* a_event) override;
    void wheelEvent(QWheelEvent* a_event) override;
    bool eventFilter(QObject* a_watched, QEvent* a_event) override;

private:
    // The scroll rules for one scroll bar action (line, page, thumb).
    void OnScrollAction(int a_nAction);
    void OnThumbReleased();
    // The new top after a scroll: above FFFFH it becomes the last page.
    void ScrollTo(int64_t a_nTop, bool a_bInAction);
    int ThumbOf(uint32_t a_nTop) const;
    // A thumb position as a top address: t × 65536 ÷ 30000, rounded down to 16.
    static int64_t TopOfThumb(int a_nThumb);
    void UpdatePageStep();

    Chip& m_chip;
    const ViewState* m_pLive = nullptr;
    const FixedFont& m_font;
    INotifier& m_notifier;
    uint32_t m_nTopAddr = 0;
    std::unique_ptr<uint8_t[]> m_pSnapshot;
    EditGate m_fnEditGate;
    int m_nWheelDelta = 0; // wheel angle not yet turned into lines
};
