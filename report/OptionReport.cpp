/*
 * Turns a saved report template into a report file for one snapshot of chip values. The Chip
 * overload takes that snapshot and hands it to the OptionState overload. That overload reads the
 * template, expands it with ExpandOptionReport and writes the result. ExpandOptionReport packs its
 * inputs into a ReportContext and lets ExpandTemplate call WriteReportPlaceholder for each
 * placeholder name it finds.
 */
#include "report/OptionReport.h"

#include <fstream>
#include <iterator>

#include "platform/OutputFile.h"
#include "report/ReportPlaceholders.h"
#include "report/TemplateExpansion.h"

namespace {

// Binary mode keeps the template's bytes as stored, line ends included; an empty file gives an
// empty text and true.
bool ReadWholeFile(const std::string& a_path, std::string& a_text)
{
    std::ifstream in(a_path, std::ios::binary);
    if (!in) return false;
    a_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// localtime_r fills a struct this function owns, so the report's time never passes through the
// shared buffer that std::localtime uses.
std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

std::string ExpandOptionReport(std::string_view a_template, const OptionState& a_state, const VersionInfo& a_version,
                               int a_mode, const std::tm& a_now)
{
    // The context only holds references to a_state and a_version, which outlive it because the
    // expansion ends before this function returns.
    const ReportContext context{a_state, a_version, a_mode, a_now};
    return ExpandTemplate(a_template, [&context](std::string_view a_name, std::string& a_text) {
        WriteReportPlaceholder(a_name, context, a_text);
    });
}

bool GenerateOptionReport(const Chip& a_chip, const VersionInfo& a_version, const std::string& a_templatePath,
                          const std::string& a_outputPath, int a_mode)
{
    // One snapshot for the whole report: the chip may be running on another thread.
    return GenerateOptionReport(TakeOptionState(a_chip), a_version, a_templatePath, a_outputPath, a_mode);
}

bool GenerateOptionReport(const OptionState& a_state, const VersionInfo& a_version, const std::string& a_templatePath,
                          const std::string& a_outputPath, int a_mode)
{
    std::string templateText;
    if (a_templatePath.empty() || !ReadWholeFile(a_templatePath, templateText)) return false;
    // The clock is read once here, so every Date placeholder in one report shows the same minute.
    const std::string report = ExpandOptionReport(templateText, a_state, a_version, a_mode, LocalTimeNow());

    // Whole or not at all: a full disk never leaves a short report under the name.
    return OutputFile::WriteWhole(a_outputPath, report) == 0;
}
