// Key texts as a project's keyboard Def lines write them ("a", "enter", "F1", "NUM5",
// "Space", ...; letter case does not matter) turned into the Qt key events a user's
// keyboard would give, so that a pressed key reaches the keyboard plug-in the way a real
// one does: through the application's event filters.
#pragma once

#include <Qt>
#include <QString>
#include <optional>
#include <string>

struct KeyStroke {
    int key = 0;                                   // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier; // KeypadModifier for the NUM keys
    QString text;                                  // what the key types, if anything
};

// The stroke of a named key or of one printable character (codes 33 to 126); nothing for
// any other text.
std::optional<KeyStroke> KeyStrokeOf(const std::string& a_keyText);
