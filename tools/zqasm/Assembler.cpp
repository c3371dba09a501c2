/*
 * Drives the two-pass assembly. Run reads the main file through the supplied reader and caches its
 * lines. It runs pass 1, then defines the equates that named later symbols, then runs pass 2, and
 * finally gathers the errors, listing, image, sections and user symbols into an Assembly. Each
 * pass walks the lines through AssembleFile, AssembleLine and Statement, which hands each line to
 * Equate, Origin, a directive or Instruction. NextChoice hands out mode-choice slots by
 * instruction order, so pass 2 reuses pass 1's choices only while both passes meet the same
 * instruction lines. Bytes reach the image only in pass 2, but m_pc advances through Skip in both
 * passes.
 */
#include "tools/zqasm/Assembler.h"

#include <algorithm>
#include <cstdio>

#include "tools/zqasm/Lexer.h"
#include "tools/zqasm/Operand.h"
#include "tools/zqasm/ValueFormat.h"

namespace zqasm {

namespace {

// Compares a word with an uppercase literal, folding only ASCII lowercase letters, and both must
// end together: "equ" matches "EQU", but "EQ" and "EQUX" do not.
bool SameWord(const std::string& a_word, const char* a_upper)
{
    size_t i = 0;
    for (; i < a_word.size() && a_upper[i] != '\0'; ++i) {
        char c = a_word[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != a_upper[i]) return false;
    }
    return i == a_word.size() && a_upper[i] == '\0';
}

} // namespace

// A fresh Assembler for each call, so no symbols, files or choices carry over from one assembly to
// the next.
Assembly Assemble(const std::string& a_path, const AssemblyOptions& a_options,
                  const SourceReader& a_reader)
{
    return Assembler(a_options, a_reader).Run(a_path);
}

Assembler::Assembler(const AssemblyOptions& a_options, const SourceReader& a_reader)
    : m_options(a_options), m_reader(a_reader)
{
}

Assembly Assembler::Run(const std::string& a_path)
{
    std::string text;
    // When the main file cannot be read, no pass runs, and the result holds sourceRead false and
    // this single error.
    if (!m_reader(a_path, text)) {
        Assembly failed;
        failed.sourceRead = false;
        failed.errors.push_back(a_path + ": cannot open the source file");
        return failed;
    }
    m_files[a_path] = SplitLines(text);
    // The order matters: ResolveLaterEquates needs every label pass 1 defined, and pass 2 needs
    // those equates known on every line, including lines above their EQU.
    RunPass(1, a_path);
    ResolveLaterEquates();
    RunPass(2, a_path);

    Assembly result;
    result.errors = m_diag.Errors();
    result.listing = std::move(m_listing);
    result.image = std::move(m_image);
    result.sections = m_sections.All();
    for (const Symbol* s : m_symbols.UserSymbols()) result.symbols.push_back({s->name, s->value});
    return result;
}

// Resets what a pass moves so that pass 2 starts exactly where pass 1 did. m_choices itself is
// kept, and only its index goes back to 0, so the n-th instruction of pass 2 gets the slot the
// n-th instruction of pass 1 filled.
void Assembler::RunPass(int a_pass, const std::string& a_path)
{
    m_pass = a_pass;
    m_pc = DEFAULT_ORIGIN;
    m_bank = NO_BANK;
    m_sections.Restart();
    m_choiceIndex = 0;
    m_listing.clear();
    // The ordinal restarts so that an error found in either pass sorts at the same position in
    // Diagnostics::Errors.
    m_lineOrdinal = 0;
    AssembleFile(a_path, 0);
}

void Assembler::ResolveLaterEquates()
{
    // Each round defines the equates whose names are all known; chains resolve in turn.
    bool progress = true;
    // With A EQU B+1 and then B EQU C, both above the label C:, the first round skips A and
    // defines B, and the second round defines A. A round that defines nothing ends the loop, so
    // circular equates stay undefined.
    while (progress && !m_laterEquates.empty()) {
        progress = false;
        for (auto it = m_laterEquates.begin(); it != m_laterEquates.end();) {
            size_t pos = 0;
            ExpressionValue v;
            std::string error;
            NameLookup lookup = [this](const std::string& name) { return m_symbols.Value(name); };
            // The value is taken relative to the EQU line's own address (it->here), with the full
            // symbol table, since pass 1 has finished.
            if (ParseExpression(it->tokens, pos, it->here, lookup, v, error) && v.Known()) {
                m_symbols.Define(it->name, v.value, SymbolKind::Equate, it->where, 1);
                it = m_laterEquates.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    m_laterEquates.clear(); // what is left is undefined; the second pass says so
}

void Assembler::AssembleFile(const std::string& a_path, int a_depth)
{
    // Copied: an INCLUDE below may add files to the cache.
    const std::vector<std::string> lines = m_files.at(a_path);
    // m_files.at needs the path already cached; Run and Include store it before calling here.
    for (size_t i = 0; i < lines.size(); ++i) {
        // Set for every line, since an INCLUDE on an earlier line ran other files' lines through
        // these same members.
        m_pos = SourcePos{a_path, int(i + 1)};
        m_depth = a_depth;
        AssembleLine(lines[i]);
    }
}

ListingLine* Assembler::CurrentListing()
{
    // Null in pass 1. An index rather than a pointer is kept because the lines of an INCLUDE push
    // onto m_listing, which may reallocate it.
    return m_listingIndex < 0 ? nullptr : &m_listing[size_t(m_listingIndex)];
}

ModeChoice& Assembler::NextChoice()
{
    // Grows only when a pass meets more instructions than any pass before it.
    if (m_choiceIndex >= m_choices.size()) m_choices.resize(m_choiceIndex + 1);
    return m_choices[m_choiceIndex++];
}

void Assembler::AssembleLine(const std::string& a_text)
{
    // The address before the statement moves m_pc: the value of $, and the address the listing
    // shows.
    m_lineStart = m_pc;
    m_listingIndex = -1;
    m_diag.SetLineOrdinal(m_lineOrdinal++);
    if (m_pass == 2) {
        // Added before the statement runs, so that an INCLUDE line comes before its lines.
        m_listing.push_back(ListingLine{m_depth, m_pos.line, -1, {}, {}, a_text});
        m_listingIndex = int64_t(m_listing.size() - 1);
    }
    if (a_text.find('\0') != std::string::npos) {
        Error("the line holds a NUL character");
        return;
    }
    std::vector<Token> tokens;
    std::string error;
    if (!TokenizeLine(a_text, tokens, error)) {
        Error(error);
        return;
    }
    Statement(tokens);
}

// Sorts the line into one of three forms: "LOOP: DEX" (label, then the word at index 2), "SIZE EQU
// 4" (handed straight to Equate with the value from index 2), or a bare statement. "SIZE: EQU 4"
// also reaches Equate, through the label path.
void Assembler::Statement(const std::vector<Token>& a_tokens)
{
    size_t pos = 0;
    std::string label;
    if (a_tokens.size() >= 2 && a_tokens[1].Is(':')) {
        if (a_tokens[0].kind != TokenKind::Name) {
            Error("'" + a_tokens[0].text + "' cannot be a label" +
                  (a_tokens[0].fromWord ? ": it reads as a hexadecimal number" : ""));
            return;
        }
        label = a_tokens[0].text;
        pos = 2;
    } else if (a_tokens.size() >= 2 && a_tokens[1].kind == TokenKind::Name &&
               SameWord(a_tokens[1].text, "EQU")) {
        if (a_tokens[0].kind != TokenKind::Name) {
            Error("'" + a_tokens[0].text + "' cannot be defined" +
                  (a_tokens[0].fromWord ? ": it reads as a hexadecimal number" : ""));
            return;
        }
        Equate(a_tokens[0].text, a_tokens, 2);
        return;
    }
    if (pos >= a_tokens.size()) {
        // A label alone on its line takes the current address.
        if (!label.empty()) DefineSymbol(label, m_pc, SymbolKind::Label);
        return;
    }
    const Token& word = a_tokens[pos];
    if (word.kind != TokenKind::Name) {
        Error("expected an instruction or directive, found '" + word.text + "'");
        return;
    }
    if (SameWord(word.text, "EQU")) {
        if (label.empty()) {
            Error("EQU needs a name: NAME EQU value");
        } else {
            Equate(label, a_tokens, pos + 1);
        }
        return;
    }
    // A label names the address its line starts at; on an ORG line that is the new one.
    if (SameWord(word.text, "ORG")) {
        Origin(a_tokens, pos + 1);
        if (!label.empty()) DefineSymbol(label, m_pc, SymbolKind::Label);
        return;
    }
    // Defined before the statement advances m_pc, so the label gets the line's start address.
    if (!label.empty()) DefineSymbol(label, m_pc, SymbolKind::Label);
    if (Directive(word.text, a_tokens, pos + 1)) return;
    // Mnemonics are tried only after every directive name.
    if (!IsMnemonic(word.text)) {
        Error("unknown instruction '" + word.text + "'");
        return;
    }
    Instruction(word.text, a_tokens, pos + 1);
}

void Assembler::DefineSymbol(const std::string& a_name, int64_t a_value, SymbolKind a_kind)
{
    const std::string error = m_symbols.Define(a_name, a_value, a_kind, m_pos, m_pass);
    // Define returns an empty string on success; any other text is reported at the current line.
    if (!error.empty()) Error(error);
}

void Assembler::Instruction(const std::string& a_mnemonic, const std::vector<Token>& a_tokens,
                            size_t a_pos)
{
    // Taken before the operand is parsed, so each instruction line uses exactly one slot even when
    // parsing fails, which keeps later lines matched to their pass 1 choices.
    ModeChoice& choice = NextChoice();
    OperandSyntax operand;
    std::string error;
    if (!ParseOperandSyntax(a_tokens, a_pos, operand, error)) {
        Error(error);
        return;
    }
    std::vector<uint8_t> bytes;
    auto evaluate = [this](const std::vector<Token>& t, ExpressionValue& v, std::string& e) {
        return Evaluate(t, v, e);
    };
    // In pass 2 the encoder is told to finish, and the choice holds what pass 1 decided for this
    // line.
    if (!EncodeInstruction(a_mnemonic, operand, m_pc, evaluate, m_pass == 2, choice, bytes, error)) {
        Error(error);
        // Keep the length the first pass gave the line, so that later labels stay put.
        Skip(choice.length, false);
        return;
    }
    Emit(bytes);
}

bool Assembler::Evaluate(const std::vector<Token>& a_tokens, ExpressionValue& a_value,
                         std::string& a_error)
{
    size_t pos = 0;
    const int pass = m_pass;
    // In pass 1 only the symbols defined so far are seen, so a name further down gives an unknown
    // value rather than a failure. In pass 2 every symbol is known. Trailing tokens, as in "1 2",
    // are an error.
    NameLookup lookup = [this, pass](const std::string& name) {
        return pass == 1 ? m_symbols.ValueSoFar(name, 1) : m_symbols.Value(name);
    };
    if (!ParseExpression(a_tokens, pos, m_lineStart, lookup, a_value, a_error)) return false;
    if (pos < a_tokens.size()) {
        a_error = "unexpected '" + a_tokens[pos].text + "'";
        return false;
    }
    return true;
}

bool Assembler::EvaluateNow(const std::vector<Token>& a_tokens, size_t a_pos, const char* a_what,
                            int64_t& a_value)
{
    if (a_pos >= a_tokens.size()) {
        Error(std::string(a_what) + " needs a value");
        return false;
    }
    size_t pos = a_pos;
    const int pass = m_pass;
    // ValueSoFar in both passes, so only names above the line count even in pass 2. ORG, BANK and
    // DS therefore get the same value in both passes, and addresses cannot shift between them.
    NameLookup lookup = [this, pass](const std::string& name) {
        return m_symbols.ValueSoFar(name, pass);
    };
    ExpressionValue v;
    std::string error;
    if (!ParseExpression(a_tokens, pos, m_lineStart, lookup, v, error)) {
        Error(error);
        return false;
    }
    if (pos < a_tokens.size()) {
        Error("unexpected '" + a_tokens[pos].text + "' after the value of " + a_what);
        return false;
    }
    if (!v.Known()) {
        // The first pass cannot tell a name further down from a missing one; the second
        // pass fails the same way and says which it is.
        if (m_pass == 1) return false;
        // Find tells a name defined somewhere below apart from one that is never defined.
        const bool later = m_symbols.Find(v.unresolved) != nullptr;
        Error(later ? std::string(a_what) + " uses '" + v.unresolved +
                          "', which is defined further down; define it above this line"
                    : "undefined label '" + v.unresolved + "'");
        return false;
    }
    a_value = v.value;
    return true;
}

void Assembler::Emit(const std::vector<uint8_t>& a_bytes)
{
    const uint32_t count = uint32_t(a_bytes.size());
    // The listing, image and section coverage are written only in pass 2; pass 1 just advances
    // m_pc.
    if (m_pass == 2 && count > 0) {
        ListingLine* line = CurrentListing();
        // m_lineStart may be 10000H after the last byte; the mask keeps the listed address in 16
        // bits.
        line->address = int32_t(m_lineStart & 0xFFFF);
        line->bytes.insert(line->bytes.end(), a_bytes.begin(), a_bytes.end());
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t address = m_pc + i;
            if (address > 0xFFFF) break; // Skip reports it
            uint32_t offset = 0;
            std::string error;
            // The offset depends on the current BANK setting as well as the CPU address.
            if (!ImageBuilder::ImageOffset(address, m_bank, offset, error)) {
                Error(error);
                break;
            }
            // A byte for an image offset that already holds one is refused, and the rest of the
            // line is not placed.
            if (!m_image.Place(offset, a_bytes[i])) {
                char where[16];
                std::snprintf(where, sizeof where, "%05XH", offset);
                Error("bytes at " + AddressText(address) + " overlap bytes placed earlier (image offset " +
                      where + ")");
                break;
            }
        }
        // The covered range is cut off at 10000H: m_pc FFFEH with 4 bytes covers 2, since min(4,
        // 10000H - FFFEH) = 2.
        m_sections.Cover(m_pc, std::min(count, 0x10000 - std::min(m_pc, 0x10000u)));
    }
    // a_reserve is false because the section was already covered above.
    Skip(count, false);
}

// Advances m_pc by a_count in both passes. With a_reserve (DS), pass 2 also lists the address and
// covers the range in the section without placing bytes.
void Assembler::Skip(uint32_t a_count, bool a_reserve)
{
    if (m_pass == 2 && a_reserve && a_count > 0) {
        CurrentListing()->address = int32_t(m_lineStart & 0xFFFF);
        m_sections.Cover(m_pc, std::min(a_count, 0x10000 - std::min(m_pc, 0x10000u)));
    }
    // Running past the end reports the error and pins m_pc at 10000H. For example, FFF0H plus 20H
    // gives 10010H, which is refused.
    if (m_pc + a_count > 0x10000) {
        Error("the program runs past FFFFH");
        m_pc = 0x10000;
        return;
    }
    m_pc += a_count;
}

} // namespace zqasm
