// PC set-1 scan codes of Qt keys, for key events that carry no native scan code (events
// made by a program, or a platform that gives none). Keypad keys are told apart by
// Qt::KeypadModifier; Qt cannot tell left from right modifier keys, so Shift, Ctrl and
// Alt read as the left ones (AltGr as right Alt).
#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

std::optional<int32_t> ScanCodeOfQtKey(int a_key, Qt::KeyboardModifiers a_modifiers);
