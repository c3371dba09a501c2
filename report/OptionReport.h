// The option report: the saved template expanded into an HTML file for the chip's state
// at this moment, in one of the modes of ReportMode.h (placeholders: ReportPlaceholders.h).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "chip/Chip.h"
#include "project/VersionInfo.h"
#include "report/OptionState.h"
#include "report/ReportMode.h"

// Expands a_templatePath into a_outputPath, which is replaced whole (OutputFile). False,
// leaving the output file untouched, when no template was saved (empty path) or it
// cannot be read, or when the output cannot be written completely; true otherwise.
// Shows nothing.
bool GenerateOptionReport(const Chip& a_chip, const VersionInfo& a_version, const std::string& a_templatePath,
                          const std::string& a_outputPath, int a_mode);
// The same for chip values taken before (a copy the run thread handed over).
bool GenerateOptionReport(const OptionState& a_state, const VersionInfo& a_version, const std::string& a_templatePath,
                          const std::string& a_outputPath, int a_mode);

// The expansion itself, for a given state and time.
std::string ExpandOptionReport(std::string_view a_template, const OptionState& a_state, const VersionInfo& a_version,
                               int a_mode, const std::tm& a_now);
