// DapEvaluate: what a text typed in the editor's watch panel or console, or hovered over
// in the source, stands for.
//
// In this order: a CPU register (PC, SP, A, X, any letter case) or flag (N Z C I D V B);
// an I/O register by its name (PA, IER, ...; port C, whose name the CPU's PC takes here,
// is 07H); then, by the watch window's rule, a symbol of the map or an address as a value
// text (C0H, 17O, 1010b, 192), which gives the byte at that address.
#pragma once

#include <QString>

#include <optional>

#include "chip/Chip.h"
#include "frontend/watch/WatchList.h"

struct DapValue {
    QString result;
    QString memoryReference; // empty when the value is no memory byte
};

// Nothing, with a_strError set, when the text names nothing.
std::optional<DapValue> EvaluateText(const QString& a_strText, const Chip& a_chip, const WatchList& a_watch,
                                     QString& a_strError);
