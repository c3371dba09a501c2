// DapVariables: the scopes of a stopped frame and their variables, as the register view,
// the I/O register report and the watch window show them.
//
//   Registers      PC, SP, A, X (changeable) and the cycle counter (read only)
//   Flags          N Z C I D V B, each 0 or 1, in the register view's order
//   I/O Registers  every register of the register window 00H-39H that exists, by its name
//                  (PA, IER, ...; the unnamed ones as 23H), the byte as it stands
//   Watch          the watch list: a symbol or an address each, the byte at it
//
// Values are shown in the chip's notation ("8000H", "0AH") and typed back as value texts
// (C000H, 17O, 1010b, 192). A changed register or flag is stored as the register view
// stores it (PC 16 bits, SP, A and X 8, a flag bit 0); an I/O register or a watched byte is
// written with the chip's WriteByte, side effects and all, as a memory edit is.
#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

#include "chip/Chip.h"
#include "frontend/watch/WatchList.h"

enum class DapScope { Registers = 1, Flags, IoRegisters, Watch };
constexpr int DAP_SCOPE_COUNT = 4;

// The scope a variablesReference names, if any.
std::optional<DapScope> ScopeOf(int a_nReference);
const char* ScopeName(DapScope a_scope);

QJsonArray ScopeVariables(DapScope a_scope, const Chip& a_chip, const WatchList& a_watch);

// Sets a_strName of a_scope to the value text a_strValue. Returns the new value's text, or
// nothing with a_strError set (an unknown name, a refused text, a read-only value, or a
// write the chip refused: the caller then has the simulation error's own text).
std::optional<QString> SetScopeVariable(DapScope a_scope, const QString& a_strName, const QString& a_strValue,
                                        Chip& a_chip, const WatchList& a_watch, QString& a_strError);

// A value text read as the debugger's edit dialogs read it; nothing when refused.
std::optional<int32_t> ReadValueText(const QString& a_strText);
// The chip's notation: "%02XH" for a byte, "%04XH" for an address.
QString ByteText(uint8_t a_value);
QString AddressText(uint16_t a_value);
