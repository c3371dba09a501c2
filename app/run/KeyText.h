// Key texts as a project's keyboard Def lines write them ("a", "enter", "F1", "NUM5",
// "Space", ...; letter case does not matter) turned into the Qt key events a user's
// keyboard would give, so that a pressed key reaches the keyboard plug-in the way a real
// one does: through the application's event filters.
#pragma once

#include <QKeyEvent>
#include <QString>
#include <Qt>

#include <memory>
#include <optional>
#include <string>

struct KeyStroke {
    int key = 0;                                   // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier; // KeypadModifier for the NUM keys
    QString text;                                  // what the key types, if anything
    // The key's X keyboard code, as a real key event carries it: the keyboard plug-in
    // reads the PC key from it first, which alone tells the right-hand Shift, Ctrl, Alt
    // and Windows keys from the left-hand ones (Qt has one key for both).
    quint32 nativeScanCode = 0;
};

// The stroke of a named key or of one printable character (codes 33 to 126); nothing for
// any other text.
std::optional<KeyStroke> KeyStrokeOf(const std::string& a_keyText);

// The press or release event of a_stroke, as the PC keyboard would send it.
std::unique_ptr<QKeyEvent> KeyEventOf(const KeyStroke& a_stroke, bool a_press);
