// The $[ZQKey]$ section of a project file: Def, Short and Switch lines into a key map and
// a switch layout. Bad lines are logged and skipped; the rest is still read.
//
//   Def    <scan> <output> <key>         {scan, output, key code}
//   Short  <scan> <output>               {scan, output, always pressed}
//   Switch <scan> <output> <value> [group]
//                                        a radio button captioned value, and
//                                        {scan, output, 257 + its index}
//
// Every $[ZQKey]$ header opens the section, also one that directly ends an earlier one.
#pragma once

#include <string>
#include <vector>

#include "plugins/keyboard/model/KeyLog.h"
#include "plugins/keyboard/model/KeyMap.h"
#include "plugins/keyboard/model/SwitchLayout.h"

struct KeyConfig {
    KeyMap map;
    SwitchLayout layout;
    std::vector<bool> selected; // per switch: starts selected (first of its group)
};

// False, with a_config untouched, when the file cannot be opened.
bool ReadKeySection(const char* a_zProjectPath, KeyLog& a_log, KeyConfig& a_config);

// One line of the section (trimmed, comment removed).
void ReadKeyLine(const std::string& a_strLine, KeyLog& a_log, KeyConfig& a_config);
