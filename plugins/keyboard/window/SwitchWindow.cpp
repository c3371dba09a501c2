/*
 * Builds all MAX_SWITCHES radio buttons once, hidden. ShowLayout places and shows as many as the
 * layout has, and ShowStates sets their checks from the model's key states. Qt enforces no
 * grouping: a click only reports its index to the callback, whose owner repaints the checks. The
 * frameless window is moved by dragging its body.
 */
#include "plugins/keyboard/window/SwitchWindow.h"

#include <QMouseEvent>
#include <QRadioButton>

#include "plugins/keyboard/model/KeyStates.h"
#include "plugins/keyboard/model/SwitchLayout.h"

SwitchWindow::SwitchWindow(QWidget* a_pOwner, std::function<void(int32_t)> a_onClicked)
    : QFrame(a_pOwner, Qt::Tool | Qt::FramelessWindowHint), m_onClicked(std::move(a_onClicked))
{
    setWindowTitle("Key");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    for (int32_t i = 0; i < MAX_SWITCHES; ++i) {
        QRadioButton* button = new QRadioButton(this);
        // The object name is the button's control id, FIRST_CONTROL_ID + i.
        button->setObjectName(QString::number(FIRST_CONTROL_ID + i));
        // Groups are the model's business: the buttons only show its states.
        button->setAutoExclusive(false);
        button->hide();
        connect(button, &QRadioButton::clicked, this, [this, i] { m_onClicked(i); });
        m_buttons[size_t(i)] = button;
    }
}

void SwitchWindow::ShowLayout(const SwitchLayout& a_layout, const KeyStates& a_states)
{
    m_switchCount = a_layout.SwitchCount();
    for (int32_t i = 0; i < MAX_SWITCHES; ++i) {
        QRadioButton* button = m_buttons[size_t(i)];
        if (i >= m_switchCount) {
            button->hide();
            continue;
        }
        const SwitchButton& place = a_layout.Button(i);
        button->setText(QString::fromStdString(place.caption));
        button->setGeometry(place.x, place.y, SwitchLayout::BUTTON_WIDTH, SwitchLayout::BUTTON_HEIGHT);
        button->show();
    }
    m_width = a_layout.Width();
    m_height = a_layout.Height();
    // ShowStates walks only the first m_switchCount buttons, so it must run after the count is
    // updated.
    ShowStates(a_states);
    SizeToLayout();
}

void SwitchWindow::ShowStates(const KeyStates& a_states)
{
    for (int32_t i = 0; i < m_switchCount; ++i) m_buttons[size_t(i)]->setChecked(a_states.IsDown(KEY_FIRST_SWITCH + i));
}

void SwitchWindow::SizeToLayout()
{
    setFixedSize(m_width, m_height);
}

void SwitchWindow::mousePressEvent(QMouseEvent* a_pEvent)
{
    if (a_pEvent->button() != Qt::LeftButton) return QFrame::mousePressEvent(a_pEvent);
    // The offset from the frame's top left is kept so each move puts the grabbed point back under
    // the cursor.
    m_dragOffset = a_pEvent->globalPosition().toPoint() - frameGeometry().topLeft();
    a_pEvent->accept();
}

void SwitchWindow::mouseMoveEvent(QMouseEvent* a_pEvent)
{
    // Moves only while the left button is held; other moves go to QFrame.
    if (!(a_pEvent->buttons() & Qt::LeftButton)) return QFrame::mouseMoveEvent(a_pEvent);
    move(a_pEvent->globalPosition().toPoint() - m_dragOffset);
    a_pEvent->accept();
}
