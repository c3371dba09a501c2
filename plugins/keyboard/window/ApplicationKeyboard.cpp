/*
 * Turns the application's key press and release events into 256 atomic key states indexed by scan
 * code, and copies them out for the model while acquired. The event filter writes one state per
 * non-repeating event. Each such write, release-all or acquire moves the counter that StateCount
 * reports. Read refuses while not acquired, and Unacquire clears every state.
 */
#include "plugins/keyboard/window/ApplicationKeyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "plugins/keyboard/model/KeyCodes.h"
#include "plugins/keyboard/model/XkbKeyCodes.h"
#include "plugins/keyboard/window/QtKeyCodes.h"

ApplicationKeyboard::ApplicationKeyboard()
{
    ReleaseAll();
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationKeyboard::~ApplicationKeyboard()
{
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

void ApplicationKeyboard::ReleaseAll()
{
    for (std::atomic<uint8_t>& state : m_states) state.store(0, std::memory_order_relaxed);
    CountChange();
}

bool ApplicationKeyboard::Acquire()
{
    m_bAcquired.store(true);
    CountChange();
    return true;
}

void ApplicationKeyboard::Unacquire()
{
    m_bAcquired.store(false);
    ReleaseAll();
}

KeyboardRead ApplicationKeyboard::Read(uint8_t (&a_states)[256])
{
    if (!m_bAcquired.load()) return KeyboardRead::NotAcquired;
    for (size_t i = 0; i < m_states.size(); ++i) a_states[i] = m_states[i].load(std::memory_order_relaxed);
    return KeyboardRead::Ok;
}

int32_t ApplicationKeyboard::ScanCodeOf(const QKeyEvent& a_event)
{
    // A native scan code of 0 means none. A code the XKB table does not know also falls back to
    // the Qt key, and an unknown Qt key gives -1.
    if (a_event.nativeScanCode() != 0) {
        std::optional<int32_t> code = ScanCodeOfXkbKeycode(a_event.nativeScanCode());
        if (code) return *code;
    }
    return ScanCodeOfQtKey(a_event.key(), a_event.modifiers()).value_or(-1);
}

bool ApplicationKeyboard::eventFilter(QObject* a_watched, QEvent* a_event)
{
    QEvent::Type type = a_event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const QKeyEvent& key = static_cast<const QKeyEvent&>(*a_event);
        int32_t code = ScanCodeOf(key);
        // Auto-repeat comes as release-press pairs while the key stays down.
        if (code >= 0 && code < PC_KEY_COUNT && !key.isAutoRepeat()) {
            m_states[size_t(code)].store(type == QEvent::KeyPress ? KEY_DOWN : 0, std::memory_order_relaxed);
            CountChange();
        }
    }
    // The event is never consumed, so widgets still get their keys.
    return QObject::eventFilter(a_watched, a_event);
}
