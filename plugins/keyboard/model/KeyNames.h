// The key text of a Def line: one of the 57 key names (letter case aside), or else one
// printable character (33..126) standing for the US PC keyboard key that carries it,
// shifted or not ("a" and "A" give 30, "1" and "!" give 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

std::optional<int32_t> KeyCodeOfText(const std::string& a_strText);

// The key of the US PC keyboard that carries a_ch (33..126), shifted or not.
std::optional<int32_t> KeyCodeOfCharacter(char a_ch);
