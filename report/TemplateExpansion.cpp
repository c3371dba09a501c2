/*
 * Walks the template once through the five states, copying plain characters into one result string
 * and letting the writer append each placeholder's replacement to that same string.
 */
#include "report/TemplateExpansion.h"

namespace {

enum ExpansionState { TEXT, OPENED, IN_NAME, CLOSED, ESCAPED };

} // namespace

std::string ExpandTemplate(std::string_view a_template, const PlaceholderWriter& a_write)
{
    std::string text;
    // Room for half again the template's size, since replacements may be longer than their
    // placeholders: a 200-byte template reserves 300 bytes, and the string still grows past that
    // when needed.
    text.reserve(a_template.size() + a_template.size() / 2);
    std::string name;
    ExpansionState state = TEXT;

    for (const char c : a_template) {
        switch (state) {
        case TEXT:
            if (c == '$') {
                state = OPENED;
            } else {
                text += c;
            }
            break;
        case OPENED:
            if (c == '$') {
                text += '$';
                state = ESCAPED;
            } else {
                // assign, not append, so the name of an earlier placeholder is discarded.
                name.assign(1, c);
                state = IN_NAME;
            }
            break;
        case IN_NAME:
            if (c == '$') {
                if (name.size() <= MAX_PLACEHOLDER_NAME) {
                    a_write(name, text);
                } else {
                    text += '$';
                    text += name;
                    text += '$';
                }
                state = CLOSED;
            } else {
                name += c;
            }
            break;
        case CLOSED:
        case ESCAPED:
            if (c == '$') {
                state = OPENED;
            } else {
                text += c;
                state = TEXT;
            }
            break;
        }
    }
    return text;
}
