// The five-state expansion: "$$", touching placeholders, open names, over-long names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/TemplateExpansion.h"

namespace {

// Writes "[name]" for every placeholder, except "nosuch", which writes nothing.
std::string Expand(const std::string& a_template, std::vector<std::string>* a_names = nullptr)
{
    // The callback appends to a_text and receives the name without its dollars; for nosuch it
    // appends nothing, which shows that a placeholder may vanish entirely.
    return ExpandTemplate(a_template, [a_names](std::string_view a_name, std::string& a_text) {
        if (a_names != nullptr) a_names->emplace_back(a_name);
        if (a_name == "nosuch") return;
        a_text += '[';
        a_text += a_name;
        a_text += ']';
    });
}

struct ExpansionCase {
    const char* templateText;
    const char* expected;
};

// Each pair traces the states: "$$$" is an escaped dollar followed by an opening one that never
// closes, so only "$" remains; in "$A$$B$" the dollar closing A and the one opening B touch
// without forming an escape.
const ExpansionCase EXPANSION_CASES[] = {
    {"", ""},
    {"plain text", "plain text"},
    {"a$$b", "a$b"},
    {"x$fosc$y", "x[fosc]y"},
    {"$FOSC$", "[FOSC]"},
    {"$nosuch$", ""},
    {"<$nosuch$>", "<>"},
    {"$A$$B$", "[A][B]"},
    {"$A$x$B$", "[A]x[B]"},
    {"$$$$", "$$"},
    {"$$$", "$"},
    {"a$$$b$c", "a$[b]c"},
    {"$A$$$", "[A]$"},
    {"ab$open", "ab"},
    {"ab$", "ab"},
    {"$A$$open", "[A]"},
    {"$ $", "[ ]"},
    {"line\n$A$\n", "line\n[A]\n"},
};

TEST(TemplateExpansion, FollowsTheFiveStates)
{
    for (const ExpansionCase& c : EXPANSION_CASES) {
        SCOPED_TRACE(c.templateText);
        EXPECT_EQ(Expand(c.templateText), c.expected);
    }
}

TEST(TemplateExpansion, HandsTheNameOverAsWritten)
{
    std::vector<std::string> names;
    Expand("$FoSc$ and $A$$B$$$", &names);
    EXPECT_EQ(names, (std::vector<std::string>{"FoSc", "A", "B"}));
}

TEST(TemplateExpansion, NameOf127CharactersIsReplaced)
{
    // 127 characters is the longest name still handed to the callback.
    const std::string name(127, 'n');
    std::vector<std::string> names;
    EXPECT_EQ(Expand("<$" + name + "$>", &names), "<[" + name + "]>");
    EXPECT_EQ(names, std::vector<std::string>{name});
}

TEST(TemplateExpansion, LongerNameIsWrittenBackUnchanged)
{
    // From 128 characters on, the placeholder is copied through with both dollars and the callback
    // is not called for it, while the later $A$ still expands.
    for (const size_t length : {size_t(128), size_t(300), size_t(5000)}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'x');
        std::vector<std::string> names;
        EXPECT_EQ(Expand("a$" + name + "$b$A$", &names), "a$" + name + "$b[A]");
        EXPECT_EQ(names, std::vector<std::string>{"A"});
    }
}

TEST(TemplateExpansion, LongNameStillOpenAtTheEndIsDropped)
{
    // A name still open at the end is dropped, even when it is too long to be replaced.
    EXPECT_EQ(Expand("a$" + std::string(300, 'x')), "a");
}
} // namespace
