// CCallStackWnd: the "Call Stack" tool window. One row per frame the CPU's stack holds
// (debug/CallStack.h), the innermost first, each followed by the bytes pushed in it;
// double-clicking a frame asks the main window to show the frame's line in the listing.
#pragma once

#include <QDialog>

#include <cstdint>

#include "debug/CallStack.h"

class Chip;
class QListWidget;

class CCallStackWnd : public QDialog {
    Q_OBJECT
public:
    CCallStackWnd(const Chip& a_chip, AddressNamer a_namer, QWidget* a_parent = nullptr);

    // Rebuilds the rows from the stack as it is now.
    void Redraw();
    QListWidget* List() const { return m_pwndList; }

signals:
    // A frame's JSR, BRK or interrupted instruction.
    void frameActivated(uint16_t a_nAddress);

private:
    const Chip& m_chip;
    AddressNamer m_namer;
    QListWidget* m_pwndList;
};
