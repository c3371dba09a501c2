/*
 * Checks LTokenizer, which cuts a text at runs of any of its delimiter characters into a table
 * read through GetCount and GetToken. Empty tokens are dropped, the tokenizer copies the text, and
 * each Tokenize replaces the previous table. The table holds at most 100 tokens: past that,
 * Tokenize throws LE_TOO_MANY_TOKENS but keeps the first hundred. A null text clears the table,
 * and an index outside it stops the process. Under a UTF-8 locale, a delimiter byte inside a
 * multibyte character does not split.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "utility/LTokenizer.h"

namespace {

// Copies each token so that whole tables compare as vectors.
std::vector<std::string> Tokens(const LTokenizer& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.GetCount(); ++i) out.emplace_back(t.GetToken(i));
    return out;
}

// Builds n words joined by the separator; for example, 3 and " " give "w0 w1 w2".
std::string Words(int n, const char* separator)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += separator;
        text += "w" + std::to_string(i);
    }
    return text;
}

struct TokenCase {
    const char* delimiters;
    const char* text;
    std::vector<std::string> tokens;
};

void PrintTo(const TokenCase& a_c, std::ostream* a_out)
{
    *a_out << '"' << a_c.text << '"';
}

class TokenizeCases : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeCases, CutsAtDelimiterRuns)
{
    const TokenCase& c = GetParam();
    LTokenizer t(c.delimiters);
    t.Tokenize(c.text);
    EXPECT_EQ(Tokens(t), c.tokens);
}

// Leading, trailing and repeated delimiters yield no empty tokens, and an empty delimiter set
// keeps the whole text as one token.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenizeCases,
    testing::Values(TokenCase{"_", "a_b__c_", {"a", "b", "c"}}, TokenCase{"_", "", {}},
                    TokenCase{"_", "___", {}}, TokenCase{" \t", "\t demo.bin  0\t0000 ; x",
                                                         {"demo.bin", "0", "0000", ";", "x"}},
                    TokenCase{"_", "BEG_MY_CODE", {"BEG", "MY", "CODE"}},
                    TokenCase{"", "a b", {"a b"}}, TokenCase{" ", "single", {"single"}}));

TEST(Tokenizer, StartsEmptyAndEachTokenizeReplacesTheTable)
{
    LTokenizer t(" ");
    EXPECT_EQ(t.GetCount(), 0);
    t.Tokenize("one two three");
    ASSERT_EQ(t.GetCount(), 3);
    t.Tokenize("four");
    EXPECT_EQ(Tokens(t), std::vector<std::string>{"four"});
}

TEST(Tokenizer, KeepsItsOwnCopyOfTheText)
{
    LTokenizer t(" ");
    std::string text = "alpha beta";
    t.Tokenize(text.c_str());
    // Overwrites the source, so tokens still pointing into it would read x's.
    text.assign("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    EXPECT_STREQ(t.GetToken(0), "alpha");
    EXPECT_STREQ(t.GetToken(1), "beta");
}

TEST(Tokenizer, HundredTokensWithoutTrailingDelimiterAreAccepted)
{
    LTokenizer t(" ");
    std::string text = Words(100, " ");
    EXPECT_NO_THROW(t.Tokenize(text.c_str()));
    ASSERT_EQ(t.GetCount(), 100);
    EXPECT_STREQ(t.GetToken(99), "w99");
}

TEST(Tokenizer, HundredTokensWithTrailingDelimiterOrMoreAreRefused)
{
    // The first text has only 100 words but a trailing delimiter, and it is refused just like 150
    // words.
    for (std::string text : {Words(100, " ") + " ", Words(150, " ")}) {
        LTokenizer t(" ");
        try {
            t.Tokenize(text.c_str());
            ADD_FAILURE() << "no exception";
        } catch (const LTokenException& e) {
            EXPECT_EQ(e.code, LE_TOO_MANY_TOKENS);
            // The exception carries an empty message.
            EXPECT_STREQ(e.message, "");
        }
        // The tokens found before the refusal stay readable.
        ASSERT_EQ(t.GetCount(), 100);
        EXPECT_STREQ(t.GetToken(0), "w0");
        EXPECT_STREQ(t.GetToken(99), "w99");
    }
}

TEST(Tokenizer, NullTextGivesNoToken)
{
    LTokenizer t(" ");
    t.Tokenize("a");
    // A null text replaces the earlier table with an empty one.
    t.Tokenize(nullptr);
    EXPECT_EQ(t.GetCount(), 0);
}

TEST(TokenizerDeathTest, IndexOutsideTheTableStops)
{
    LTokenizer t(" ");
    t.Tokenize("a b");
    // Both one past the end and -1 stop with a message containing "token index".
    EXPECT_DEATH(t.GetToken(2), "token index");
    EXPECT_DEATH(t.GetToken(-1), "token index");
}

} // namespace

namespace {

// The locale is process-wide: set it for one test and put the old one back.
class LocaleScope {
public:
    // The pointer setlocale returns may be overwritten by the next call, so the old name is copied
    // into a std::string before switching.
    explicit LocaleScope(const char* a_zName) : m_strOld(std::setlocale(LC_ALL, nullptr))
    {
        m_bSet = std::setlocale(LC_ALL, a_zName) != nullptr;
    }
    // Restores the saved locale even when the test fails or is skipped.
    ~LocaleScope() { std::setlocale(LC_ALL, m_strOld.c_str()); }
    bool IsSet() const { return m_bSet; }

private:
    std::string m_strOld;
    bool m_bSet = false;
};

TEST(Tokenizer, NeverSplitsAMultibyteCharacter)
{
    LocaleScope scope("C.UTF-8");
    // Skips where the system lacks this locale instead of failing.
    if (!scope.IsSet()) GTEST_SKIP() << "no C.UTF-8 locale";
    // U+4E25 is E4 B8 A5 in UTF-8: its last byte equals the delimiter 0xA5.
    LTokenizer t("\xA5 ");
    // The lone 0xA5 after "b" still splits, while the same byte ending the three-byte character
    // stays inside the first token.
    t.Tokenize("a\xE4\xB8\xA5z b\xA5 c");
    EXPECT_EQ(Tokens(t), (std::vector<std::string>{"a\xE4\xB8\xA5z", "b", "c"}));
}

} // namespace
