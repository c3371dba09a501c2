// The directives of the assembler: ORG, BANK, SECTION, DB, DW, DS, INCLUDE and EQU.
#include "tools/zqasm/Assembler.h"

#include "tools/zqasm/ValueFormat.h"

namespace zqasm {

namespace {

// Matches a word against an uppercase literal of exactly the same length, ignoring ASCII letter
// case: "db" is DB, but "DBX" is not.
bool Named(const std::string& a_word, const char* a_upper)
{
    if (a_word.size() != std::char_traits<char>::length(a_upper)) return false;
    for (size_t i = 0; i < a_word.size(); ++i) {
        char c = a_word[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != a_upper[i]) return false;
    }
    return true;
}

// Values 0 to FFFFH are shown as "=" plus four hex digits (128 gives "=0080"); negative or larger
// values go through ValueText.
std::string EquateNote(int64_t a_value)
{
    if (a_value >= 0 && a_value <= 0xFFFF) {
        char text[8];
        std::snprintf(text, sizeof text, "=%04X", unsigned(a_value));
        return text;
    }
    return "=" + ValueText(a_value);
}

} // namespace

// ORG and EQU never get here, since Statement handles them first. True means a directive ran, even
// if it reported an error.
bool Assembler::Directive(const std::string& a_name, const std::vector<Token>& a_tokens, size_t a_pos)
{
    if (Named(a_name, "BANK")) Bank(a_tokens, a_pos);
    else if (Named(a_name, "SECTION")) OpenSection(a_tokens, a_pos);
    else if (Named(a_name, "DB")) DataBytes(a_tokens, a_pos, false);
    else if (Named(a_name, "DW")) DataBytes(a_tokens, a_pos, true);
    else if (Named(a_name, "DS")) ReserveSpace(a_tokens, a_pos);
    else if (Named(a_name, "INCLUDE")) Include(a_tokens, a_pos);
    else return false;
    return true;
}

// Uses Evaluate rather than EvaluateNow, so the value may name a label further down. Pass 1 queues
// such an equate for ResolveLaterEquates, and pass 2 reports it as undefined. Only the tokens
// after EQU are copied, so anything left over is an error.
void Assembler::Equate(const std::string& a_name, const std::vector<Token>& a_tokens, size_t a_pos)
{
    if (a_pos >= a_tokens.size()) {
        Error("EQU needs a value");
        return;
    }
    const std::vector<Token> tokens(a_tokens.begin() + long(a_pos), a_tokens.end());
    ExpressionValue v;
    std::string error;
    if (!Evaluate(tokens, v, error)) {
        Error(error);
        return;
    }
    if (!v.Known()) {
        if (m_pass == 1) {
            // The line's address is saved so that $ keeps meaning this line when the equate is
            // resolved later.
            m_laterEquates.push_back(LaterEquate{a_name, tokens, m_lineStart, m_pos});
        } else {
            Error("undefined label '" + v.unresolved + "'");
        }
        return;
    }
    DefineSymbol(a_name, v.value, SymbolKind::Equate);
    // A listing line exists only in pass 2, so the note is written then.
    if (ListingLine* line = CurrentListing()) line->note = EquateNote(v.value);
}

void Assembler::Origin(const std::vector<Token>& a_tokens, size_t a_pos)
{
    int64_t value = 0;
    // The address must be known above this line, so both passes move m_pc to the same place; a
    // refused value leaves m_pc as it was.
    if (!EvaluateNow(a_tokens, a_pos, "ORG", value)) return;
    if (value < 0 || value > 0xFFFF) {
        Error("ORG address " + ValueText(value) + " out of range (0000H-FFFFH)");
        return;
    }
    m_pc = uint32_t(value);
}

void Assembler::Bank(const std::vector<Token>& a_tokens, size_t a_pos)
{
    int64_t value = 0;
    // Emit uses m_bank to turn CPU addresses into image offsets; a refused value keeps the
    // previous bank.
    if (!EvaluateNow(a_tokens, a_pos, "BANK", value)) return;
    if (value < 0 || value >= int64_t(IMAGE_BANK_COUNT)) {
        Error("bank " + std::to_string(value) + " out of range (0-15)");
        return;
    }
    m_bank = int(value);
}

void Assembler::OpenSection(const std::vector<Token>& a_tokens, size_t a_pos)
{
    // Exactly one name token must follow SECTION.
    if (a_pos + 1 != a_tokens.size() || a_tokens[a_pos].kind != TokenKind::Name) {
        Error("SECTION needs one name: SECTION NAME");
        return;
    }
    const std::string& name = a_tokens[a_pos].text;
    // The map names a section's ends BEG_NAME and END_NAME and its reader splits at "_".
    if (name.find('_') != std::string::npos) {
        Error("section name '" + name + "' must not contain '_'");
        return;
    }
    m_sections.Open(name);
}

// Walks the comma-separated items. A string standing alone between commas is copied byte for byte;
// anything else is evaluated as one expression up to the next comma. DW stores the low byte first,
// so 1234H gives 34H then 12H, and -1 in DB stores FFH.
void Assembler::DataBytes(const std::vector<Token>& a_tokens, size_t a_pos, bool a_words)
{
    const char* what = a_words ? "DW" : "DB";
    if (a_pos >= a_tokens.size()) {
        Error(std::string(what) + " needs at least one value");
        return;
    }
    std::vector<uint8_t> bytes;
    size_t pos = a_pos;
    bool ok = true;
    while (pos < a_tokens.size()) {
        const Token& t = a_tokens[pos];
        // A string followed by anything other than a comma goes down the expression path instead.
        const bool alone = pos + 1 == a_tokens.size() || a_tokens[pos + 1].Is(',');
        if (t.kind == TokenKind::String && alone) {
            if (a_words) {
                Error("DW takes no strings");
                ok = false;
            }
            bytes.insert(bytes.end(), t.text.begin(), t.text.end());
            ++pos;
        } else {
            size_t end = pos;
            while (end < a_tokens.size() && !a_tokens[end].Is(',')) ++end;
            ExpressionValue v;
            std::string error;
            if (end == pos) {
                Error(std::string("missing value in ") + what);
                return;
            }
            if (!Evaluate(std::vector<Token>(a_tokens.begin() + long(pos), a_tokens.begin() + long(end)),
                          v, error)) {
                Error(error);
                return;
            }
            // In pass 1 an unknown value is allowed and still takes its bytes, so the line has the
            // same length in both passes.
            if (m_pass == 2 && !v.Known()) {
                Error("undefined label '" + v.unresolved + "'");
                ok = false;
            }
            const bool fits = a_words ? v.value >= -0x8000 && v.value <= 0xFFFF
                                      : v.value >= -0x80 && v.value <= 0xFF;
            if (v.Known() && !fits) {
                Error("value " + ValueText(v.value) + (a_words ? " does not fit in a word"
                                                               : " does not fit in a byte"));
                ok = false;
            }
            // Bytes are pushed even for a value that was refused above, so the line keeps its
            // length.
            bytes.push_back(uint8_t(v.value & 0xFF));
            if (a_words) bytes.push_back(uint8_t((v.value >> 8) & 0xFF));
            pos = end;
        }
        if (pos < a_tokens.size()) {
            if (!a_tokens[pos].Is(',')) {
                Error("expected ',' in " + std::string(what) + ", found '" + a_tokens[pos].text + "'");
                return;
            }
            ++pos;
            if (pos == a_tokens.size()) {
                Error(std::string("missing value after ',' in ") + what);
                return;
            }
        }
    }
    if (!ok) {
        // On an error the line's length is still skipped, so later addresses match pass 1.
        Skip(uint32_t(bytes.size()), false);
        return;
    }
    Emit(bytes);
}

void Assembler::ReserveSpace(const std::vector<Token>& a_tokens, size_t a_pos)
{
    int64_t count = 0;
    if (!EvaluateNow(a_tokens, a_pos, "DS", count)) return;
    // A count of 0 moves nothing; up to 10000H is accepted, and Skip reports a range that would
    // run past FFFFH.
    if (count < 0 || count > 0x10000) {
        Error("DS count " + ValueText(count) + " out of range");
        return;
    }
    Skip(uint32_t(count), true);
}

void Assembler::Include(const std::vector<Token>& a_tokens, size_t a_pos)
{
    if (a_pos + 1 != a_tokens.size() || a_tokens[a_pos].kind != TokenKind::String) {
        Error("INCLUDE needs one file name in quotes: INCLUDE \"file.inc\"");
        return;
    }
    if (m_depth >= MAX_INCLUDE_DEPTH) {
        Error("INCLUDE files nested too deeply");
        return;
    }
    const std::string& name = a_tokens[a_pos].text;
    // The including file's folder comes first; the -I folders are added only for a name that does
    // not start with '/'.
    std::vector<std::string> candidates{JoinPath(FolderOf(m_pos.file), name)};
    if (name.empty() || name[0] != '/') {
        for (const std::string& folder : m_options.includeFolders) {
            candidates.push_back(JoinPath(folder, name));
        }
    }
    std::string path;
    for (const std::string& candidate : candidates) {
        // The cache is checked before the reader, so a file included twice is read once, and pass
        // 2 reads nothing new.
        if (m_files.count(candidate) != 0) {
            path = candidate;
            break;
        }
        std::string text;
        if (m_reader(candidate, text)) {
            m_files[candidate] = SplitLines(text);
            path = candidate;
            break;
        }
    }
    if (path.empty()) {
        Error("cannot open include file '" + name + "'");
        return;
    }
    // AssembleFile overwrites the position and depth on every line, so they are restored for the
    // rest of the INCLUDE line.
    const SourcePos from = m_pos;
    const int depth = m_depth;
    AssembleFile(path, depth + 1);
    m_pos = from;
    m_depth = depth;
}

} // namespace zqasm
