// What the value and address dialogs share: the hint that lists the accepted number forms
// and the reading of a typed text in those forms (xxxxH, xxxxO, xxxxb or decimal).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

inline constexpr char VALUE_TEXT_HINT[] = "Hex : xxxH\nBIN : xxxxb\nOCT: xxxxO\nDEC : xxxx";

// The value of a typed text, or nothing when StrToIntBySuffix refuses it.
std::optional<int32_t> ParseValueText(const QString& a_strText);
