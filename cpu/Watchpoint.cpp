/*
 * Turns watchpoint text such as "1800H@3:18FFH:rw:cond" into a checked Watchpoint, and writes a
 * Watchpoint back in the same colon form. ParseWatchpoint splits the text on colons and takes the
 * bank from after '@'. It then hands the raw pieces to MakeWatchpoint, which evaluates each as a
 * constant expression, checks the ranges and compiles the condition. Every failure comes back as
 * one message that names the field.
 */
#include "cpu/Watchpoint.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "chip/Chip.h"

namespace {

std::string_view Trim(std::string_view a_text)
{
    while (!a_text.empty() && std::isspace(static_cast<unsigned char>(a_text.front()))) a_text.remove_prefix(1);
    while (!a_text.empty() && std::isspace(static_cast<unsigned char>(a_text.back()))) a_text.remove_suffix(1);
    return a_text;
}

// The field name goes before the evaluator's message, as in "Address: ...", so the user sees which
// entry failed.
bool Constant(std::string_view a_what, std::string_view a_text, const ExprSymbolLookup& a_symbols, int64_t& a_value,
              std::string& a_error)
{
    ExprError error;
    if (!EvaluateConstant(Trim(a_text), a_symbols, a_value, error)) {
        a_error = std::string(a_what) + ": " + error.Message();
        return false;
    }
    return true;
}

std::string Hex(uint32_t a_value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04XH", unsigned(a_value));
    return text;
}

} // namespace

// Matching ignores case and surrounding blanks. On no match a_kind is left unchanged, so
// ParseWatchpoint keeps its write default.
bool ParseWatchKind(std::string_view a_text, uint8_t& a_kind)
{
    std::string word(Trim(a_text));
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (word == "r") a_kind = WATCH_READ;
    else if (word == "w") a_kind = WATCH_WRITE;
    else if (word == "rw") a_kind = WATCH_ACCESS;
    else return false;
    return true;
}

const char* WatchKindText(uint8_t a_kind)
{
    switch (a_kind) {
    case WATCH_READ: return "r";
    case WATCH_ACCESS: return "rw";
    // Any value other than read or access, valid or not, prints as "w".
    default: return "w";
    }
}

bool MakeWatchpoint(std::string_view a_address, std::string_view a_to, std::string_view a_bank, uint8_t a_kind,
                    std::string_view a_condition, const ExprSymbolLookup& a_symbols, Watchpoint& a_out,
                    std::string& a_error)
{
    // Built in a local so that a_out changes only when every check passes.
    Watchpoint w;
    int64_t first = 0;
    if (!Constant("Address", a_address, a_symbols, first, a_error)) return false;
    // With no end given, the range is the single address first.
    int64_t last = first;
    if (!Trim(a_to).empty() && !Constant("To", a_to, a_symbols, last, a_error)) return false;
    // Both ends are range-checked before their order, so an out-of-range To gets the address
    // message rather than the order one.
    if (first < 0 || first >= CHIP_MEMORY_SIZE || last < 0 || last >= CHIP_MEMORY_SIZE) {
        a_error = "Address: outside 0000H-FFFFH";
        return false;
    }
    if (last < first) {
        a_error = "To: " + Hex(uint32_t(last)) + " is before " + Hex(uint32_t(first));
        return false;
    }
    if (!Trim(a_bank).empty()) {
        int64_t bank = 0;
        if (!Constant("Bank", a_bank, a_symbols, bank, a_error)) return false;
        if (bank < 0 || bank > 15) {
            a_error = "Bank: not a bank (0-15)";
            return false;
        }
        w.bank = int32_t(bank);
    }
    if (a_kind < WATCH_READ || a_kind > WATCH_ACCESS) {
        a_error = "Kind: read, write or access";
        return false;
    }
    const std::string_view condition = Trim(a_condition);
    if (!condition.empty()) {
        ExprError error;
        if (!w.condition.Compile(condition, a_symbols, error, true)) {
            a_error = "Condition: " + error.Message();
            return false;
        }
    }
    w.first = uint32_t(first);
    w.last = uint32_t(last);
    w.kind = a_kind;
    a_out = std::move(w);
    return true;
}

bool ParseWatchpoint(std::string_view a_text, const ExprSymbolLookup& a_symbols, Watchpoint& a_out,
                     std::string& a_error)
{
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t colon = a_text.find(':', from);
        parts.push_back(a_text.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    // For "1800H@3" the address is "1800H" and the bank is "3". A blank bank part counts as no
    // bank in MakeWatchpoint.
    std::string_view address = parts[0], bank;
    if (const size_t at = address.find('@'); at != std::string_view::npos) {
        bank = address.substr(at + 1);
        address = address.substr(0, at);
    }
    std::string_view to;
    uint8_t kind = WATCH_WRITE;
    size_t next = 1;
    // The part after the address is the range's end when it is a constant and no kind.
    if (next < parts.size() && !ParseWatchKind(parts[next], kind)) {
        int64_t value = 0;
        ExprError ignored;
        // A second part that is neither a kind nor a constant is not consumed, so it becomes the
        // start of the condition.
        if (EvaluateConstant(Trim(parts[next]), a_symbols, value, ignored)) to = parts[next++];
    }
    if (next < parts.size() && ParseWatchKind(parts[next], kind)) ++next;
    // The condition is the rest, colons included.
    std::string_view condition;
    if (next < parts.size()) {
        // Every part is a view into a_text, so the pointer difference is its offset. For
        // "1800H:w:A==1:B" the condition is "A==1:B".
        const size_t start = size_t(parts[next].data() - a_text.data());
        condition = a_text.substr(start);
    }
    return MakeWatchpoint(address, to, bank, kind, condition, a_symbols, a_out, a_error);
}

std::string Watchpoint::Text() const
{
    std::string text = Hex(first);
    if (bank >= 0) text += "@" + std::to_string(bank);
    // The end appears only for a range, but the kind is always written.
    if (last != first) text += ":" + Hex(last);
    text += ":";
    text += WatchKindText(kind);
    if (!condition.Empty()) text += ":" + condition.Text();
    return text;
}
