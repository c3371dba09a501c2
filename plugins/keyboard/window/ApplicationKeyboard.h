// ApplicationKeyboard: the PC keyboard as the application's key events show it. It
// watches every key event of the application (an event filter on it) and keeps the 256
// key states by PC set-1 scan code: the event's native scan code where the platform
// gives an X keyboard keycode, else the code of its Qt key.
//
// A program can press keys without a keyboard by posting QKeyEvents to any widget of
// the application: with a native scan code (XkbKeycodeOfScanCode) any key, left and right
// modifiers included, otherwise the Qt key (and Qt::KeypadModifier for the keypad).
//
// Key events arrive on the window thread while Scan reads on the simulation thread: the
// states are atomic. While not acquired the keyboard gives no states; releasing it
// forgets what was held, since the releases of keys let go elsewhere never arrive.
#pragma once

#include <QObject>

#include <array>
#include <atomic>

#include "plugins/keyboard/model/PcKeyboard.h"

class QKeyEvent;

class ApplicationKeyboard : public QObject, public PcKeyboard {
public:
    ApplicationKeyboard();
    ~ApplicationKeyboard() override;

    bool Acquire() override;
    void Unacquire() override;
    KeyboardRead Read(uint8_t (&a_states)[256]) override;
    uint64_t StateCount() const override { return m_nStateCount.load(std::memory_order_acquire); }

    // The scan code a key event stands for, if any.
    static int32_t ScanCodeOf(const QKeyEvent& a_event);

protected:
    bool eventFilter(QObject* a_watched, QEvent* a_event) override;

private:
    void ReleaseAll();
    void CountChange() { m_nStateCount.fetch_add(1, std::memory_order_release); }

    std::array<std::atomic<uint8_t>, 256> m_states{};
    std::atomic<bool> m_bAcquired{false};
    std::atomic<uint64_t> m_nStateCount{1}; // moved after every change; never 0
};
