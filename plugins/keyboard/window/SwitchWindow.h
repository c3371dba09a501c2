// SwitchWindow: the keyboard's own window, "Key" — a frameless tool window owned by the
// host's main window that shows the latching switches as rows of radio buttons (control
// ids 1001..1100, one per possible switch) and sizes itself to them. Having no title bar,
// it is dragged by its body: a left-button drag on the window between the buttons moves
// it.
#pragma once

#include <QFrame>

#include <array>
#include <cstdint>
#include <functional>

#include "plugins/keyboard/model/KeyCodes.h"

class QMouseEvent;
class QRadioButton;
class KeyStates;
class SwitchLayout;

class SwitchWindow : public QFrame {
public:
    static constexpr int FIRST_CONTROL_ID = 1001;

    // a_onClicked gets the index of the switch button the user clicked.
    SwitchWindow(QWidget* a_pOwner, std::function<void(int32_t)> a_onClicked);

    // Shows the layout's buttons (hides the rest) and sizes the window to them.
    void ShowLayout(const SwitchLayout& a_layout, const KeyStates& a_states);
    // The buttons' checks from the switches' states.
    void ShowStates(const KeyStates& a_states);
    void SizeToLayout();

    QRadioButton* Button(int32_t a_index) const { return m_buttons[size_t(a_index)]; }

protected:
    void mousePressEvent(QMouseEvent* a_pEvent) override;
    void mouseMoveEvent(QMouseEvent* a_pEvent) override;

private:
    std::array<QRadioButton*, MAX_SWITCHES> m_buttons{};
    QPoint m_dragOffset; // from the window's top left to the grabbing point
    std::function<void(int32_t)> m_onClicked;
    int m_switchCount = 0;
    int m_width = 0;
    int m_height = 0;
};
