/*
 * Looks up one option by name and runs its rule's writer on a snapshot of chip values. A rule
 * without a writer still counts as found, with empty text.
 */
#include "report/OptionText.h"

#include "report/OptionTable.h"

bool GetOptionText(const OptionState& a_state, std::string_view a_name, std::string& a_text)
{
    a_text.clear();
    const OptionEntry* option = FindOption(a_name);
    if (option == nullptr) return false;
    if (option->rule.write != nullptr) option->rule.write(option->rule, a_state, a_text);
    return true;
}

bool GetOptionText(const Chip& a_chip, std::string_view a_name, std::string& a_text)
{
    return GetOptionText(TakeOptionState(a_chip), a_name, a_text);
}
