/*
 * Looks a Qt key up in tables of PC scan codes. The keypad table comes first when the keypad
 * modifier is set, then the remaining keys. Printable keys found in neither go to the character
 * map. Each table is searched linearly, and its first match wins.
 */
#include "plugins/keyboard/window/QtKeyCodes.h"

#include "plugins/keyboard/model/KeyNames.h"

namespace {

struct QtKey {
    int key;
    int32_t code;
};

// Keypad keys; with Num Lock off the digits arrive as the navigation keys.
const QtKey KEYPAD_KEYS[] = {
    {Qt::Key_7, 71},        {Qt::Key_Home, 71},     {Qt::Key_8, 72},      {Qt::Key_Up, 72},
    {Qt::Key_9, 73},        {Qt::Key_PageUp, 73},   {Qt::Key_Minus, 74},  {Qt::Key_4, 75},
    {Qt::Key_Left, 75},     {Qt::Key_5, 76},        {Qt::Key_Clear, 76},  {Qt::Key_6, 77},
    {Qt::Key_Right, 77},    {Qt::Key_Plus, 78},     {Qt::Key_1, 79},      {Qt::Key_End, 79},
    {Qt::Key_2, 80},        {Qt::Key_Down, 80},     {Qt::Key_3, 81},      {Qt::Key_PageDown, 81},
    {Qt::Key_0, 82},        {Qt::Key_Insert, 82},   {Qt::Key_Period, 83}, {Qt::Key_Comma, 83},
    {Qt::Key_Delete, 83},   {Qt::Key_Enter, 156},   {Qt::Key_Return, 156}, {Qt::Key_Asterisk, 55},
    {Qt::Key_Slash, 181},
};

// Keys found here give the same code with or without the keypad modifier. Return is 28 here but
// 156 in the keypad table, and Home is 199 here but 71 there.
const QtKey OTHER_KEYS[] = {
    {Qt::Key_Escape, 1},     {Qt::Key_Backspace, 14}, {Qt::Key_Tab, 15},       {Qt::Key_Backtab, 15},
    {Qt::Key_Return, 28},    {Qt::Key_Control, 29},   {Qt::Key_Shift, 42},     {Qt::Key_Alt, 56},
    {Qt::Key_Space, 57},     {Qt::Key_CapsLock, 58},  {Qt::Key_F1, 59},        {Qt::Key_F2, 60},
    {Qt::Key_F3, 61},        {Qt::Key_F4, 62},        {Qt::Key_F5, 63},        {Qt::Key_F6, 64},
    {Qt::Key_F7, 65},        {Qt::Key_F8, 66},        {Qt::Key_F9, 67},        {Qt::Key_F10, 68},
    {Qt::Key_NumLock, 69},   {Qt::Key_ScrollLock, 70}, {Qt::Key_F11, 87},      {Qt::Key_F12, 88},
    {Qt::Key_Enter, 156},    {Qt::Key_Print, 183},    {Qt::Key_AltGr, 184},    {Qt::Key_Pause, 197},
    {Qt::Key_Home, 199},     {Qt::Key_Up, 200},       {Qt::Key_PageUp, 201},   {Qt::Key_Left, 203},
    {Qt::Key_Right, 205},    {Qt::Key_End, 207},      {Qt::Key_Down, 208},     {Qt::Key_PageDown, 209},
    {Qt::Key_Insert, 210},   {Qt::Key_Delete, 211},   {Qt::Key_Meta, 219},     {Qt::Key_Super_L, 219},
    {Qt::Key_Super_R, 220},  {Qt::Key_Menu, 221},
};

std::optional<int32_t> Find(const QtKey* a_first, const QtKey* a_end, int a_key)
{
    for (const QtKey* key = a_first; key != a_end; ++key)
        if (key->key == a_key) return key->code;
    return std::nullopt;
}

} // namespace

std::optional<int32_t> ScanCodeOfQtKey(int a_key, Qt::KeyboardModifiers a_modifiers)
{
    // A keypad key missing from the keypad table still falls through to the other lookups.
    if (a_modifiers.testFlag(Qt::KeypadModifier)) {
        std::optional<int32_t> code = Find(std::begin(KEYPAD_KEYS), std::end(KEYPAD_KEYS), a_key);
        if (code) return code;
    }
    std::optional<int32_t> code = Find(std::begin(OTHER_KEYS), std::end(OTHER_KEYS), a_key);
    if (code) return code;
    // Qt names the printable keys by their (upper-case) ASCII character.
    if (a_key >= 33 && a_key <= 126) return KeyCodeOfCharacter(char(a_key));
    return std::nullopt;
}
