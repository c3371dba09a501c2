// CTraceView: the trace face of the listing pane, for programs without a listing. It
// disassembles the simulated memory one instruction per line from m_nTop on, in the fixed
// font at x = 20 pixels, line k at y = k x the font's line height, one partial line more
// than fit. The line at PC is black on yellow, the others black on white.
//
// Which range it shows:
//   - The main window sets the top to PC on every refresh, so after a step or a stop PC
//     is the first line.
//   - A paint keeps the range while PC is among its full lines; otherwise it starts at PC.
//   - When PC was drawn in the last two full lines (or the window holds fewer than three),
//     the next paint starts at PC (m_bFollow): a run that the window repaints by itself
//     scrolls on with the program.
//
// Instructions walk through memory as the CPU's program counter does: the address space
// wraps, so an instruction at FFFEH with three bytes shows the bytes at FFFEH, FFFFH and
// 0000H and the next line is the instruction at 0001H. Every paint draws a bounded number
// of lines, whatever memory holds.
//
// Painting reads PC and the chip's memory directly, also during a run: PC is read once per
// paint, and a half-updated instruction only shows as such until the next paint.
#pragma once

#include <QWidget>

#include <cstdint>

class Chip;
struct FixedFont;

class CTraceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int TEXT_LEFT = 20;

    CTraceView(const Chip& a_chip, const FixedFont& a_font, QWidget* a_parent = nullptr);

    // The top line's address := a_address (the main window passes PC), and repaint.
    void SetTop(uint16_t a_address);
    // The first shown instruction, -1 before the first SetTop (nothing is painted then).
    int Top() const { return m_nTop; }
    bool Follow() const { return m_bFollow; }

protected:
    void paintEvent(QPaintEvent* a_event) override;

private:
    const Chip& m_chip;
    const FixedFont& m_font;
    int m_nTop = -1;
    bool m_bFollow = false;
};
