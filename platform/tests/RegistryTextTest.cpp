/*
 * Tests RegistryText, which Formats a RegistryTree as text with one bracketed section per key
 * followed by its values, and Parses such text back into a tree. Parse flags damage when it drops
 * unreadable lines. Most tests Format, Parse again and compare with the original tree. Paths come
 * from RegistryTree::SplitPath, which splits backslash-separated text and refuses empty components
 * and paths deeper than MAX_DEPTH.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/RegistryText.h"

namespace {

// The flag starts opposite to the expected result, so the check passes only if Parse actually sets
// it.
RegistryTree Parsed(const std::string& a_text, bool a_expectDamage = false)
{
    bool damaged = !a_expectDamage;
    RegistryTree tree = RegistryText::Parse(a_text, damaged);
    EXPECT_EQ(damaged, a_expectDamage) << a_text;
    return tree;
}

RegistryPath Path(const char* a_zPath)
{
    RegistryPath path;
    // A zero result means the path split cleanly.
    EXPECT_EQ(RegistryTree::SplitPath(a_zPath, path), 0);
    return path;
}

// The two markers keep a missing value apart from a numeric one when results are compared as
// strings.
std::string StringAt(const RegistryTree& a_tree, const char* a_zKey, const std::string& a_name)
{
    const RegistryValue* value = a_tree.FindValue(Path(a_zKey), a_name);
    if (value == nullptr) return "<missing>";
    if (value->type != RegistryType::String) return "<number>";
    return value->data;
}

TEST(RegistryText, WritesOneSectionPerKeyInTreeOrder)
{
    RegistryTree tree;
    tree.CreateKey(Path("software\\torvane\\Tevrin\\MainW"));
    tree.CreateKey(Path("software\\torvane\\GLIMRA"));
    bool changed = false;
    tree.SetValue(Path("software\\torvane\\Tevrin"), "LastPath", RegistryValue::String("/home/ann/"), changed);
    tree.SetValue(Path("software\\torvane\\Tevrin\\MainW"), "S1", RegistryValue::Dword(500), changed);
    tree.SetValue(Path("software\\torvane\\Tevrin\\MainW"), "Mx1", RegistryValue::Dword(0xFFFFFFF6), changed);
    tree.SetValue(Path("software\\torvane\\Tevrin\\MainW"), "", RegistryValue::String("d"), changed);

    const std::string text = RegistryText::Format(tree);
    // Drops whatever precedes the first section, so the body starts at "[software]".
    const std::string body = text.substr(text.find("\n[") + 1);
    // Each ancestor key gets its own section even without values; the unnamed value is written as
    // @ ahead of the named ones, and a dword is always eight lowercase hex digits, e.g. 500
    // becomes 000001f4.
    EXPECT_EQ(body, "[software]\n"
                    "\n[software\\torvane]\n"
                    "\n[software\\torvane\\GLIMRA]\n"
                    "\n[software\\torvane\\Tevrin]\n"
                    "\"LastPath\"=\"/home/ann/\"\n"
                    "\n[software\\torvane\\Tevrin\\MainW]\n"
                    "@=\"d\"\n"
                    "\"Mx1\"=dword:fffffff6\n"
                    "\"S1\"=dword:000001f4\n");
    EXPECT_EQ(Parsed(text), tree);
}

TEST(RegistryText, AnyBytesInNamesAndStringsSurviveARoundTrip)
{
    std::string every;
    // All 256 byte values, the zero byte included, go into names, keys and strings.
    for (int c = 0; c < 256; ++c) every += char(c);
    // Names that look like the format's own syntax: quotes, backslash, @, brackets, equals sign
    // and semicolon.
    const std::string names[] = {every, "\"quoted\" \\ name", "ColorF 0", " padded ", "@", "[x]", "=", ";"};
    const std::string keys[] = {every.substr(1), "100%", "a]b", "[x", " spaced ", ";comment", "@"};

    RegistryTree tree;
    bool changed = false;
    for (const std::string& key : keys) {
        const RegistryPath path{"root", key, key};
        tree.CreateKey(path);
        for (const std::string& name : names) tree.SetValue(path, name, RegistryValue::String(every + name), changed);
        tree.SetValue(path, "n", RegistryValue::Dword(0x80000001), changed);
    }
    // An empty path is the root key, which may hold values too.
    tree.SetValue({}, "at the root", RegistryValue::String(""), changed);

    const std::string text = RegistryText::Format(tree);
    EXPECT_EQ(Parsed(text), tree);
    // Formatting must escape control bytes: only the newline and bytes from 0x20 up, except 0x7F,
    // may appear raw.
    for (const char c : text) {
        ASSERT_TRUE(c == '\n' || (uint8_t(c) >= 0x20 && c != 0x7F)) << "raw control byte " << int(c);
    }
}

TEST(RegistryText, HandWrittenFormsAreAccepted)
{
    // A byte-order mark, a comment, CRLF endings, spaces around brackets and the equals sign, an
    // uppercase DWORD and an empty quoted name all parse.
    const RegistryTree tree = Parsed("\xEF\xBB\xBF; a comment\r\n"
                                     "  [Software\\Torvane]  \r\n"
                                     "\"A\" = \"x\"\r\n"
                                     "\"B\"=DWORD:1F\r\n"
                                     "\"\"=\"unnamed\"\r\n"
                                     "\r\n"
                                     "[software\\torvane]\n"
                                     "\"a\"=\"second\"\n");
    // Both sections name the same key in different case, so their values merge.
    EXPECT_EQ(StringAt(tree, "software\\torvane", "a"), "second") << "the later line wins";
    EXPECT_EQ(tree.FindValue(Path("software\\torvane"), "b")->DwordValue(), 0x1Fu);
    EXPECT_EQ(StringAt(tree, "software\\torvane", ""), "unnamed");
    std::vector<RegistryPath> spelled;
    tree.ForEachKey([&](const RegistryPath& a_path, const RegistryTree::Key&) { spelled.push_back(a_path); });
    // The key keeps the spelling it was first read with, and the root key is listed as an empty
    // path.
    EXPECT_EQ(spelled, (std::vector<RegistryPath>{{}, {"Software"}, {"Software", "Torvane"}})) << "first spelling";
}

TEST(RegistryText, UnreadableLinesAreLeftOutAndReported)
{
    const char* const damagedLines[] = {
        "\"v\"=dword:123456789",   // more than 32 bits
        "\"v\"=dword:",            // no digits
        "\"v\"=dword:12g",         // not hexadecimal
        "\"v\"=hex:01,02",         // a type the store does not keep
        "\"v\"=\"open",            // no closing quote
        "\"v\"=\"a\"b",            // text after the string
        "\"v\"=\"\\q\"",           // unknown escape
        "\"v\"=\"\\x4\"",          // short byte escape
        "\"v\"\"x\"",              // no equals sign
        "v=\"x\"",                 // unquoted name
        "[a\\\\b]",                // empty key name
        "[a%4]",                   // short byte escape in a key name
        "[a",                      // unclosed section
    };
    for (const char* line : damagedLines) {
        // Each bad line sits between a good value before it and one after, to show how far the
        // damage reaches.
        const std::string text = std::string("[k]\n\"keep\"=dword:00000001\n") + line + "\n\"v2\"=\"after\"\n";
        const RegistryTree tree = Parsed(text, true);
        EXPECT_NE(tree.FindValue(Path("k"), "keep"), nullptr) << line;
        // A bad section header also loses the values after it, since they have no key to go under.
        const bool badSection = line[0] == '[';
        EXPECT_EQ(tree.FindValue(Path("k"), "v2") == nullptr, badSection)
            << line << ": values under a bad section are dropped, others kept";
        EXPECT_EQ(tree.FindValue(Path("k"), "v"), nullptr) << line;
    }
    // A value before any section is dropped and reported, leaving an empty tree.
    EXPECT_EQ(Parsed("\"v\"=\"before any section\"\n", true), RegistryTree());
}

TEST(RegistryText, KeysNestAtMost512Deep)
{
    std::string deepest = "[k";
    // Builds a path of exactly MAX_DEPTH components.
    for (size_t i = 1; i < RegistryTree::MAX_DEPTH; ++i) deepest += "\\k";
    const RegistryTree tree = Parsed(deepest + "]\n\"v\"=dword:00000001\n");
    // The uppercase "K" and "V" find the lowercase key and value, and the full depth survives
    // formatting.
    EXPECT_EQ(tree.FindValue(RegistryPath(RegistryTree::MAX_DEPTH, "K"), "V")->DwordValue(), 1u);
    EXPECT_EQ(Parsed(RegistryText::Format(tree)), tree);
    // One level deeper and the section is refused, leaving the tree empty.
    EXPECT_EQ(Parsed(deepest + "\\k]\n", true), RegistryTree());

    RegistryPath path;
    const std::string text = deepest.substr(1) + "\\k";
    // A path one level too deep gives the same code as the malformed paths below.
    EXPECT_EQ(RegistryTree::SplitPath(text.c_str(), path), 161);
    RegistryTree built;
    // CreateKey refuses the too-deep path and leaves the tree untouched.
    EXPECT_FALSE(built.CreateKey(RegistryPath(RegistryTree::MAX_DEPTH + 1, "k")));
    EXPECT_EQ(built, RegistryTree());
}

TEST(RegistryText, KeyPathsSplitAtBackslashes)
{
    RegistryPath path;
    EXPECT_EQ(RegistryTree::SplitPath("a\\b c\\D", path), 0);
    EXPECT_EQ(path, (RegistryPath{"a", "b c", "D"}));
    // An empty string and a null pointer both give the empty root path.
    EXPECT_EQ(RegistryTree::SplitPath("", path), 0);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(RegistryTree::SplitPath(nullptr, path), 0);
    // An empty component at the start, the end or the middle is refused, and the output path is
    // left empty.
    for (const char* bad : {"\\", "a\\", "\\a", "a\\\\b"}) {
        EXPECT_EQ(RegistryTree::SplitPath(bad, path), 161) << bad;
        EXPECT_TRUE(path.empty()) << bad;
    }
}

} // namespace
