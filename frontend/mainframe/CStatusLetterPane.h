// CStatusLetterPane: one of the status bar's three clock letters "H", "M" and "S". The
// pane's rectangle, shrunk by 2 pixels on every side, is filled red or green and the
// letter is drawn centred on it in blue.
#pragma once

#include <QChar>
#include <QColor>
#include <QWidget>

#include <cstdint>

// The letters' colours for a ClockStatus value: "H" red while halted (bit 0) else green;
// "M" green while the RC oscillator runs (bit 2) else red; "S" green while the crystal
// oscillator runs (bit 1) else red.
struct StatusLetterColours {
    QColor halted;
    QColor rc;
    QColor crystal;
};
StatusLetterColours StatusLetterColoursOf(uint32_t a_nClockStatus);

inline const QColor STATUS_LETTER_RED(255, 0, 0);
inline const QColor STATUS_LETTER_GREEN(0, 255, 0);
inline const QColor STATUS_LETTER_TEXT(0, 0, 255);

class CStatusLetterPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int PANE_WIDTH = 10;

    CStatusLetterPane(QChar a_letter, QWidget* a_parent = nullptr);
    QChar Letter() const { return m_letter; }
    QColor Colour() const { return m_colour; }
    // Repaints when the colour changes.
    void SetColour(const QColor& a_colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* a_event) override;

private:
    QChar m_letter;
    QColor m_colour = STATUS_LETTER_GREEN;
};
