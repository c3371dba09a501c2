// Template expansion: a text with $Name$ placeholders becomes the text with each
// placeholder replaced by what the writer gives for its name.
//
// The template is read character by character in five states:
//
//   state               '$'                       other character c
//   0 text              go to 1                   write c
//   1 after an opening  write '$'; go to 4        start a name with c; go to 2
//   2 inside a name     replace it; go to 3       add c to the name
//   3 after a closing   go to 1                   write c; go to 0
//   4 after "$$"        go to 1                   write c; go to 0
//
// So "$$" writes one '$', two placeholders may touch ("$A$$B$" replaces A, then B), and a
// name still open at the end is dropped.
//
// Placeholder names have at most 127 characters. A longer one is not a name: it is written
// back unchanged, with both '$', so that the template's author sees it in the report.
// The name is kept in a growing string, so no length overruns anything.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

constexpr std::size_t MAX_PLACEHOLDER_NAME = 127;

// Appends the replacement of the placeholder a_name (1-127 characters) to a_text.
using PlaceholderWriter = std::function<void(std::string_view a_name, std::string& a_text)>;

std::string ExpandTemplate(std::string_view a_template, const PlaceholderWriter& a_write);
