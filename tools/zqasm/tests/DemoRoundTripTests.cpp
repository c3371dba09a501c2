// The demo as zqasm writes it, read back by the debugger's own readers: the project's
// files load, every listing line's bytes are the image's bytes at its address and
// disassemble to its mnemonic, and every symbol of the map is where the listing has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LoadedDemo.h"
#include "cpu/Disassembler.h"
#include "tools/zqasm/InstructionEncoder.h"

namespace {

constexpr size_t TEXT_SOURCE_COLUMN = 28 - 10; // the reader's text starts at column 10
constexpr size_t MNEMONIC_COLUMN = 5 + 9 + 13;

// A numbered listing line as the file has it, with its continuation lines' bytes.
struct RawLine {
    int32_t address = -1;
    std::vector<uint8_t> bytes;
    std::string source;
};

std::vector<uint8_t> HexBytes(const std::string& a_text)
{
    std::vector<uint8_t> bytes;
    std::istringstream words(a_text);
    std::string word;
    while (words >> word) bytes.push_back(uint8_t(std::stoi(word, nullptr, 16)));
    return bytes;
}

// "01 02 0A": a continuation line's code bytes, not the rest of a long source line.
bool IsByteRun(const std::string& a_text)
{
    if (a_text.size() % 3 != 2) return false;
    for (size_t i = 0; i < a_text.size(); ++i) {
        const char c = a_text[i];
        const bool ok = i % 3 == 2 ? c == ' ' : std::isxdigit(static_cast<unsigned char>(c)) != 0;
        if (!ok) return false;
    }
    return true;
}

// Reads the listing file itself, columns as zqasm writes them.
std::vector<RawLine> ReadRawListing(const std::string& a_path)
{
    std::vector<RawLine> lines;
    std::ifstream in(a_path);
    std::string text;
    bool started = false;
    bool sourceContinues = false;
    while (std::getline(in, text)) {
        if (!started && (text.size() < 7 || text.compare(1, 6, "    1 ") != 0)) continue;
        started = true;
        if (text.size() >= 20 && text.find_first_not_of(' ') >= 20) {
            // Source text goes on only after a full line; bytes follow it.
            if (sourceContinues && !IsByteRun(text.substr(20))) {
                lines.back().source += text.substr(20);
                sourceContinues = text.size() == 126;
            } else {
                sourceContinues = false;
                const std::vector<uint8_t> more = HexBytes(text.substr(20));
                lines.back().bytes.insert(lines.back().bytes.end(), more.begin(), more.end());
            }
            continue;
        }
        RawLine line;
        if (text.size() < 15) text.resize(15, ' ');
        if (text.compare(10, 4, "    ") != 0) line.address = std::stoi(text.substr(10, 4), nullptr, 16);
        if (line.address >= 0) line.bytes = HexBytes(text.substr(15, 11));
        line.source = text.size() > 28 ? text.substr(28) : "";
        sourceContinues = text.size() == 126;
        lines.push_back(line);
    }
    return lines;
}

// The first word of a source line after its label, upper-cased.
std::string Operation(const std::string& a_source, std::string& a_label)
{
    std::istringstream words(a_source.substr(0, a_source.find(';')));
    std::string word;
    a_label.clear();
    if (!(words >> word)) return "";
    if (word.back() == ':') {
        a_label = word.substr(0, word.size() - 1);
        if (!(words >> word)) return "";
    } else {
        std::string second;
        if (words >> second && (second == "EQU" || second == "equ")) {
            a_label = word;
            return "EQU";
        }
    }
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

class DemoRoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_demo.Load());
        // The demo's code in the bank window is in bank 1.
        m_demo.GetChip().CopyBank(1);
    }
    LoadedDemo m_demo;
};

TEST_F(DemoRoundTrip, ProjectNamesTheFilesZqasmWrote)
{
    ASSERT_EQ(m_demo.Images().size(), 2u);
    EXPECT_EQ(m_demo.Images()[0].path, m_demo.Build().At("demo.bin"));
    EXPECT_EQ(m_demo.Images()[0].offset, 0x38000u);
    EXPECT_EQ(m_demo.Images()[1].path, m_demo.Build().At("demo-bank1.bin"));
    EXPECT_EQ(m_demo.Images()[1].offset, 0x4000u);
    for (const LoadedDemo::Image& image : m_demo.Images()) EXPECT_TRUE(image.loaded) << image.path;
    EXPECT_TRUE(m_demo.ListingRead());
    EXPECT_EQ(m_demo.SymbolResult(), SYMBOL_READ_OK);
    const Chip& chip = m_demo.GetChip();
    EXPECT_EQ(chip.ReadWord(0xFFFC), m_demo.Symbol("Reset"));
    EXPECT_EQ(chip.ReadWord(0xFFFE), m_demo.Symbol("IrqHandler"));
    EXPECT_EQ(chip.Per.ExternalOscillatorKind, 2u) << "EXOSC XTAL";
    EXPECT_EQ(chip.Per.LcdUpdateFreq, 30u);
}

TEST_F(DemoRoundTrip, ListingBytesAreTheImageAndDisassembleToTheSourceMnemonic)
{
    const std::vector<RawLine> raw = ReadRawListing(m_demo.Build().At("demo.lst"));
    const ListFileRead& listing = m_demo.Listing();
    ASSERT_EQ(listing.Count(), raw.size()) << "the reader and the file agree on the lines";
    const Chip& chip = m_demo.GetChip();
    size_t instructions = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const ListLine& read = listing.Begin()[i];
        const RawLine& line = raw[i];
        ASSERT_EQ(read.address, line.address) << line.source;
        const std::string text(read.text.Begin(), read.text.End());
        EXPECT_EQ(text.substr(std::min(text.size(), TEXT_SOURCE_COLUMN), line.source.size()), line.source);
        for (size_t k = 0; k < line.bytes.size(); ++k) {
            ASSERT_EQ(chip.ChipMemory[line.address + k], line.bytes[k]) << line.source;
        }
        std::string label;
        const std::string operation = Operation(line.source, label);
        if (line.bytes.empty() || !zqasm::IsMnemonic(operation)) continue;
        std::string disassembly;
        EXPECT_EQ(DisassembleLine(chip, uint16_t(line.address), disassembly), line.bytes.size()) << line.source;
        std::string mnemonic = disassembly.substr(MNEMONIC_COLUMN, 4);
        while (mnemonic.back() == ' ') mnemonic.pop_back();
        EXPECT_EQ(mnemonic, operation) << line.source;
        ++instructions;
    }
    EXPECT_GT(instructions, 300u);
}

TEST_F(DemoRoundTrip, EverySymbolIsWhereTheListingDefinesIt)
{
    const std::vector<RawLine> raw = ReadRawListing(m_demo.Build().At("demo.lst"));
    const ListFileRead& listing = m_demo.Listing();
    std::map<std::string, int32_t> defined; // from the listing: a label's address, an EQU's value
    for (size_t i = 0; i < raw.size(); ++i) {
        std::string name;
        const std::string operation = Operation(raw[i].source, name);
        if (name.empty()) continue;
        if (operation == "EQU") {
            const std::string text(listing.Begin()[i].text.Begin(), listing.Begin()[i].text.End());
            ASSERT_EQ(text.substr(5, 1), "=") << raw[i].source;
            defined[name] = std::stoi(text.substr(6, 4), nullptr, 16);
            continue;
        }
        // A label alone on its line names the address of the next line that has one.
        size_t at = i;
        while (at < raw.size() && raw[at].address < 0) {
            std::string unused;
            ASSERT_NE(Operation(raw[at].source, unused), "ORG") << name << " is followed by an ORG";
            ++at;
        }
        ASSERT_LT(at, raw.size()) << name;
        defined[name] = raw[at].address;
    }
    const auto& symbols = m_demo.Symbols().Symbols();
    EXPECT_EQ(symbols.size(), defined.size());
    for (const auto& [name, value] : symbols) {
        ASSERT_TRUE(defined.count(name)) << name << " is in the map but defined nowhere in the listing";
        EXPECT_EQ(value, defined[name]) << name;
    }
    const auto& sections = m_demo.Symbols().Sections();
    std::vector<std::string> names;
    for (const SymbolSection& s : sections) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ZEROPAGE", "DISPLAY", "CODE", "TABLES", "SOUNDS", "VECTORS"}));
    for (const SymbolSection& s : sections) EXPECT_LE(s.start, s.end) << s.name;
    EXPECT_EQ(sections.back().start, 0xFFFC);
    EXPECT_EQ(sections.back().end, 0xFFFF);
}

} // namespace
