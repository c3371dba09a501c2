/*
 * Turns a key text into a Qt key stroke. The text is looked up first by case-insensitive name in a
 * table of named keys, then as one printable ASCII character, giving a Qt key, the keypad modifier
 * and the typed text. KeyStrokeOf then adds the X keycode the keyboard model finds for the same
 * text. KeyEventOf builds the press or release event from the stroke.
 */
#include "app/run/KeyText.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "plugins/keyboard/model/KeyNames.h"
#include "plugins/keyboard/model/XkbKeyCodes.h"

namespace {

struct NamedKey {
    const char* name;
    int key;
    // Set for the NUM keys, which share Qt keys with the main keys and differ only by the keypad
    // modifier.
    bool keypad;
    // 0 for keys that type nothing; the stroke's text then stays empty.
    char text;
};

// Searched in order, the first case-insensitive match wins. Left and right Shift, Ctrl, Alt and
// Win share one Qt key each and are told apart only by the native code KeyStrokeOf adds. Every
// name is longer than one character, so a single character always falls through to the
// printable-character branch.
constexpr NamedKey NAMED_KEYS[] = {
    {"backspace", Qt::Key_Backspace, false, '\b'}, {"esc", Qt::Key_Escape, false, 0},
    {"enter", Qt::Key_Return, false, '\r'},         {"return", Qt::Key_Return, false, '\r'},
    {"left", Qt::Key_Left, false, 0},               {"right", Qt::Key_Right, false, 0},
    {"up", Qt::Key_Up, false, 0},                   {"down", Qt::Key_Down, false, 0},
    {"PageUp", Qt::Key_PageUp, false, 0},           {"PageDown", Qt::Key_PageDown, false, 0},
    {"Home", Qt::Key_Home, false, 0},               {"end", Qt::Key_End, false, 0},
    {"ins", Qt::Key_Insert, false, 0},              {"del", Qt::Key_Delete, false, 0},
    {"NUMLOCK", Qt::Key_NumLock, false, 0},         {"NUM7", Qt::Key_7, true, '7'},
    {"NUM8", Qt::Key_8, true, '8'},                 {"NUM9", Qt::Key_9, true, '9'},
    {"NUM-", Qt::Key_Minus, true, '-'},             {"NUM4", Qt::Key_4, true, '4'},
    {"NUM5", Qt::Key_5, true, '5'},                 {"NUM6", Qt::Key_6, true, '6'},
    {"NUM+", Qt::Key_Plus, true, '+'},              {"NUM1", Qt::Key_1, true, '1'},
    {"NUM2", Qt::Key_2, true, '2'},                 {"NUM3", Qt::Key_3, true, '3'},
    {"NUM0", Qt::Key_0, true, '0'},                 {"NUMIns", Qt::Key_Insert, true, 0},
    {"NUM.", Qt::Key_Period, true, '.'},            {"NUMDel", Qt::Key_Delete, true, 0},
    {"NUMEnter", Qt::Key_Enter, true, '\r'},        {"NUM*", Qt::Key_Asterisk, true, '*'},
    {"NUM/", Qt::Key_Slash, true, '/'},             {"tab", Qt::Key_Tab, false, '\t'},
    {"CapLock", Qt::Key_CapsLock, false, 0},        {"LShift", Qt::Key_Shift, false, 0},
    {"RShift", Qt::Key_Shift, false, 0},            {"LCtrl", Qt::Key_Control, false, 0},
    {"RCtrl", Qt::Key_Control, false, 0},           {"LAlt", Qt::Key_Alt, false, 0},
    {"RAlt", Qt::Key_Alt, false, 0},                {"LWin", Qt::Key_Meta, false, 0},
    {"RWin", Qt::Key_Meta, false, 0},               {"APP", Qt::Key_Menu, false, 0},
    {"Space", Qt::Key_Space, false, ' '},           {"F1", Qt::Key_F1, false, 0},
    {"F2", Qt::Key_F2, false, 0},                   {"F3", Qt::Key_F3, false, 0},
    {"F4", Qt::Key_F4, false, 0},                   {"F5", Qt::Key_F5, false, 0},
    {"F6", Qt::Key_F6, false, 0},                   {"F7", Qt::Key_F7, false, 0},
    {"F8", Qt::Key_F8, false, 0},                   {"F9", Qt::Key_F9, false, 0},
    {"F10", Qt::Key_F10, false, 0},                 {"F11", Qt::Key_F11, false, 0},
    {"F12", Qt::Key_F12, false, 0},
};

} // namespace

namespace {

std::optional<KeyStroke> QtStrokeOf(const std::string& a_keyText)
{
    for (const NamedKey& named : NAMED_KEYS) {
        // Case is ignored: "pageup", "PAGEUP" and "PageUp" all match the same entry.
        if (strcasecmp(named.name, a_keyText.c_str()) == 0) {
            KeyStroke stroke;
            stroke.key = named.key;
            if (named.keypad) stroke.modifiers = Qt::KeypadModifier;
            if (named.text != 0) stroke.text = QString(QChar(named.text));
            return stroke;
        }
    }
    if (a_keyText.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(a_keyText[0]);
        // 33 to 126 leaves out the space, reached only through the name "Space", as well as
        // control characters and DEL.
        if (c >= 33 && c <= 126) {
            // Qt's keys for the printable ASCII characters are their codes, letters upper case.
            return KeyStroke{std::toupper(c), Qt::NoModifier, QString(QChar(c))};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyStroke> KeyStrokeOf(const std::string& a_keyText)
{
    std::optional<KeyStroke> stroke = QtStrokeOf(a_keyText);
    // Without a Qt stroke the keyboard model is not asked at all, so any text the Qt lookup
    // rejects gives nothing.
    if (!stroke) return stroke;
    // The keyboard device's own reading of the text, so that the stroke reaches the same
    // Def line as the text names.
    if (const std::optional<int32_t> code = KeyCodeOfText(a_keyText)) {
        // When the model knows no code for the text, or that code has no X keycode, nativeScanCode
        // stays 0.
        if (const std::optional<uint32_t> native = XkbKeycodeOfScanCode(*code)) stroke->nativeScanCode = *native;
    }
    return stroke;
}

std::unique_ptr<QKeyEvent> KeyEventOf(const KeyStroke& a_stroke, bool a_press)
{
    // The two zeros are the native virtual key and native modifiers, which the stroke does not
    // carry.
    return std::make_unique<QKeyEvent>(a_press ? QEvent::KeyPress : QEvent::KeyRelease, a_stroke.key,
                                       a_stroke.modifiers, a_stroke.nativeScanCode, 0, 0, a_stroke.text);
}
