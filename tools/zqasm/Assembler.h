// Assembler: the two passes over a source file and its INCLUDE files.
//
// The first pass defines the labels and fixes every instruction's addressing mode and
// length; the second pass, with every name known, places the bytes in the program image
// and builds the listing. A line is:
//
//   [label:] [instruction or directive [operand]] [; comment]
//   NAME EQU value
//
// Directives (any letter case): ORG address, BANK n, SECTION NAME, DB values and
// "strings", DW words, DS count, INCLUDE "file", and EQU. See README.md.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/zqasm/Assembly.h"
#include "tools/zqasm/Diagnostics.h"
#include "tools/zqasm/Expression.h"
#include "tools/zqasm/InstructionEncoder.h"
#include "tools/zqasm/SectionTable.h"
#include "tools/zqasm/SourceFiles.h"
#include "tools/zqasm/SymbolTable.h"

namespace zqasm {

struct AssemblyOptions {
    std::vector<std::string> includeFolders; // searched after the including file's folder
};

// Assembles the file at a_path. Never throws for faults in the source: they are errors.
Assembly Assemble(const std::string& a_path, const AssemblyOptions& a_options,
                  const SourceReader& a_reader);

class Assembler {
public:
    Assembler(const AssemblyOptions& a_options, const SourceReader& a_reader);
    Assembly Run(const std::string& a_path);

private:
    static constexpr uint32_t DEFAULT_ORIGIN = 0x8000; // the fixed ROM
    static constexpr int MAX_INCLUDE_DEPTH = 16;

    void RunPass(int a_pass, const std::string& a_path);
    void ResolveLaterEquates();
    void AssembleFile(const std::string& a_path, int a_depth);
    void AssembleLine(const std::string& a_text);
    void Statement(const std::vector<Token>& a_tokens);
    void Instruction(const std::string& a_mnemonic, const std::vector<Token>& a_tokens, size_t a_pos);
    void DefineSymbol(const std::string& a_name, int64_t a_value, SymbolKind a_kind);

    // Directives (Directives.cpp). Each returns false when a_name is no directive.
    bool Directive(const std::string& a_name, const std::vector<Token>& a_tokens, size_t a_pos);
    void Equate(const std::string& a_name, const std::vector<Token>& a_tokens, size_t a_pos);
    void Origin(const std::vector<Token>& a_tokens, size_t a_pos);
    void Bank(const std::vector<Token>& a_tokens, size_t a_pos);
    void OpenSection(const std::vector<Token>& a_tokens, size_t a_pos);
    void DataBytes(const std::vector<Token>& a_tokens, size_t a_pos, bool a_words);
    void ReserveSpace(const std::vector<Token>& a_tokens, size_t a_pos);
    void Include(const std::vector<Token>& a_tokens, size_t a_pos);

    // A value that may name labels further down (known in the second pass).
    bool Evaluate(const std::vector<Token>& a_tokens, ExpressionValue& a_value, std::string& a_error);
    // A value that must be known at this line in both passes (ORG, BANK, DS). Reads
    // the whole rest of the line from a_pos.
    bool EvaluateNow(const std::vector<Token>& a_tokens, size_t a_pos, const char* a_what,
                     int64_t& a_value);

    void Emit(const std::vector<uint8_t>& a_bytes);
    void Skip(uint32_t a_count, bool a_reserve);
    void Error(const std::string& a_message) { m_diag.Error(m_pos, a_message); }
    ListingLine* CurrentListing();
    ModeChoice& NextChoice();

    AssemblyOptions m_options;
    SourceReader m_reader;
    std::map<std::string, std::vector<std::string>> m_files; // read once, used by both passes

    Diagnostics m_diag;
    SymbolTable m_symbols;
    SectionTable m_sections;
    ImageBuilder m_image;
    std::vector<ListingLine> m_listing;
    std::vector<ModeChoice> m_choices;
    // EQU lines whose value names something further down: defined at the end of the first
    // pass, so that the second pass knows them on every line.
    struct LaterEquate {
        std::string name;
        std::vector<Token> tokens;
        uint32_t here = 0;
        SourcePos where;
    };
    std::vector<LaterEquate> m_laterEquates;
    size_t m_choiceIndex = 0;

    int m_pass = 0;
    uint32_t m_pc = DEFAULT_ORIGIN; // may reach 10000H after the last byte
    int m_bank = NO_BANK;
    SourcePos m_pos;
    int m_depth = 0;
    uint32_t m_lineStart = 0;
    int64_t m_listingIndex = -1; // the listing line of the current line, in the second pass
    size_t m_lineOrdinal = 0;
};

} // namespace zqasm
