/*
 * Reads the $[ZQKey]$ section of a project file into a KeyConfig. Each entry is split into tokens,
 * and the first token picks the Def, Short or Switch reader. Each reader validates its tokens,
 * logs and drops the line on error, and otherwise appends one key map entry. Switch lines also add
 * a button to the layout and a starting-selection flag, so map, layout and selected grow together.
 */
#include "plugins/keyboard/model/KeySection.h"

#include "plugins/keyboard/model/KeyCodes.h"
#include "plugins/keyboard/model/KeyMessages.h"
#include "plugins/keyboard/model/KeyNames.h"
#include "plugins/keyboard/model/PinCodes.h"
#include "project/ProjectSections.h"
#include "project/ProjectText.h"

namespace {

using Tokens = std::vector<std::string>;

// Callers have already checked that there are at least three tokens. On failure the outputs are
// left unchanged and the whole line is dropped.
bool ReadPins(const Tokens& a_tokens, KeyLog& a_log, uint8_t& a_scan, uint8_t& a_output)
{
    std::optional<uint8_t> scan = PinCodeOf(a_tokens[1]);
    std::optional<uint8_t> output = PinCodeOf(a_tokens[2]);
    if (!scan || !output) {
        a_log.Print(SIMIO_LOG_ERROR, MSG_TOKEN_ERROR, MSG_BAD_PARAMETER, MSG_PIN_NAMES);
        return false;
    }
    a_scan = *scan;
    a_output = *output;
    return true;
}

// Needs keyword, scan, output and key. For example, "Def PA0 PC2 a" gives the entry {1, 19, 30}.
void ReadDef(const Tokens& a_tokens, KeyLog& a_log, KeyConfig& a_config)
{
    if (a_tokens.size() < 4) {
        a_log.Print(SIMIO_LOG_ERROR, MSG_TOKEN_ERROR, MSG_NOT_ENOUGH, MSG_USING_DEF);
        return;
    }
    uint8_t scan = 0;
    uint8_t output = 0;
    if (!ReadPins(a_tokens, a_log, scan, output)) return;
    std::optional<int32_t> key = KeyCodeOfText(a_tokens[3]);
    if (!key) {
        a_log.Print(SIMIO_LOG_ERROR, MSG_BAD_KEY, MSG_BAD_PARAMETER);
        return;
    }
    a_config.map.push_back(KeyMapEntry{scan, output, *key});
    a_log.Print(SIMIO_LOG_INFO, MSG_DEF_ACCEPTED, a_tokens[3].c_str(), a_tokens[1].c_str(), a_tokens[2].c_str());
}

// The entry uses the pseudo-key that KeyStates::Clear always holds down, so the two pins are
// joined whenever the scan line is active.
void ReadShort(const Tokens& a_tokens, KeyLog& a_log, KeyConfig& a_config)
{
    if (a_tokens.size() < 3) {
        a_log.Print(SIMIO_LOG_ERROR, MSG_TOKEN_ERROR, MSG_NOT_ENOUGH, MSG_USING_SHORT);
        return;
    }
    uint8_t scan = 0;
    uint8_t output = 0;
    if (!ReadPins(a_tokens, a_log, scan, output)) return;
    a_config.map.push_back(KeyMapEntry{scan, output, KEY_ALWAYS_PRESSED});
    a_log.Print(SIMIO_LOG_INFO, MSG_SHORT_ACCEPTED, a_tokens[1].c_str(), a_tokens[2].c_str());
}

// A fifth token, "group", starts a new row. SwitchLayout starts the first row by itself, whatever
// the tokens say.
void ReadSwitch(const Tokens& a_tokens, KeyLog& a_log, KeyConfig& a_config)
{
    if (a_tokens.size() < 4) {
        a_log.Print(SIMIO_LOG_ERROR, MSG_TOKEN_ERROR, MSG_NOT_ENOUGH, MSG_USING_SWITCH);
        return;
    }
    bool newGroup = a_tokens.size() >= 5 && EqualsNoCase(a_tokens[4], "group");
    // This is read before Add, so it equals the index that the new button receives.
    int32_t index = a_config.layout.SwitchCount();
    // On either failure nothing is appended anywhere. This keeps selected and the map's switch
    // codes in step with the layout's buttons.
    switch (a_config.layout.Add(a_tokens[3], newGroup)) {
    case SwitchLayout::AddResult::TooManySwitches:
        a_log.Print(SIMIO_LOG_ERROR, "%s", MSG_TOO_MANY_SWITCHES);
        return;
    case SwitchLayout::AddResult::TooManyGroups:
        a_log.Print(SIMIO_LOG_ERROR, "%s", MSG_TOO_MANY_GROUPS);
        return;
    case SwitchLayout::AddResult::NewGroup:
        a_config.selected.push_back(true);
        break;
    case SwitchLayout::AddResult::SameGroup:
        a_config.selected.push_back(false);
        break;
    }
    // A switch between names that are no pins still latches; it just connects nothing.
    uint8_t scan = PinCodeOf(a_tokens[1]).value_or(PIN_NONE);
    uint8_t output = PinCodeOf(a_tokens[2]).value_or(PIN_NONE);
    a_config.map.push_back(KeyMapEntry{scan, output, KEY_FIRST_SWITCH + index});
}

} // namespace

// Empty entries and lines with an unknown first token are ignored without any log.
void ReadKeyLine(const std::string& a_strLine, KeyLog& a_log, KeyConfig& a_config)
{
    Tokens tokens = SplitEntry(a_strLine);
    if (tokens.empty()) return;
    if (EqualsNoCase(tokens[0], "def"))
        ReadDef(tokens, a_log, a_config);
    else if (EqualsNoCase(tokens[0], "short"))
        ReadShort(tokens, a_log, a_config);
    else if (EqualsNoCase(tokens[0], "switch"))
        ReadSwitch(tokens, a_log, a_config);
}

bool ReadKeySection(const char* a_zProjectPath, KeyLog& a_log, KeyConfig& a_config)
{
    ProjectSectionReader reader;
    // The config is cleared only after the file opens, which is what keeps a_config unchanged when
    // it cannot be opened.
    if (a_zProjectPath == nullptr || !reader.Open(a_zProjectPath, a_log.HostLog())) return false;
    a_config = KeyConfig{};
    // Each section with this header adds to the same config, so lines from all such sections are
    // combined.
    while (reader.FindSection("$[ZQKey]$")) {
        std::string line;
        while (reader.NextEntry(line)) ReadKeyLine(line, a_log, a_config);
    }
    // Counts the last row's width, which Add only records when a later row starts.
    a_config.layout.Finish();
    return true;
}
