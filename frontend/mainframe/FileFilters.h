// The file dialogs' filters, written as the platform's "description|pattern|...||" lists,
// and their form for QFileDialog ("description(pattern);;...").
#pragma once

#include <QString>

inline constexpr const char* PROJECT_FILTER = "Project File(*.prj)|*.prj|Ini File(*.ini)|*.ini|All Files (*.*)|*.*||";
inline constexpr const char* IMAGE_FILTER = "Binary File(*.bin)|*.bin|All Files (*.*)|*.*||";
inline constexpr const char* REPORT_FILTER = "Html File(*.htm)|*.htm||";
inline constexpr const char* STATE_FILTER = "State File(*.tvs)|*.tvs|All Files (*.*)|*.*||";

// Each description, followed by " (pattern)" unless it already shows its pattern in
// parentheses, joined by ";;". "Project File(*.prj)|*.prj|All Files (*.*)|*.*||" gives
// "Project File(*.prj);;All Files (*.*)".
QString QtFileFilter(const char* a_zFilter);
