/*
 * Runs one zqasm invocation. It parses the arguments, answers help or version, and assembles the
 * source. Only when the source has no errors does it write the image files, then the optional
 * listing and map. Each outcome has one exit status: EXIT_DONE on success, EXIT_SOURCE_ERRORS for
 * errors in the source, and EXIT_USAGE for bad arguments, an unreadable source or a file that
 * cannot be written. The first failed write ends the run, so a failed image write leaves the
 * listing and map unwritten.
 */
#include "tools/zqasm/Driver.h"

#include <fstream>

#include "tools/zqasm/Assembler.h"
#include "tools/zqasm/CommandLine.h"
#include "tools/zqasm/ImageFiles.h"
#include "tools/zqasm/ListingWriter.h"
#include "tools/zqasm/MapWriter.h"
#include "tools/zqasm/SourceFiles.h"

namespace zqasm {

namespace {

template <typename Write>
bool WriteTextFile(const std::string& a_path, Write a_write, std::ostream& a_err)
{
    // The stream is checked after close, so two failures both return false: a failed open, where
    // a_write is skipped, and a write error that only shows when the buffer is flushed.
    std::ofstream out(a_path, std::ios::trunc);
    if (out) a_write(out);
    out.close();
    if (!out) {
        a_err << "zqasm: cannot write '" << a_path << "'\n";
        return false;
    }
    return true;
}

} // namespace

int RunZqasm(const std::vector<std::string>& a_args, std::ostream& a_out, std::ostream& a_err)
{
    CommandLine cmd;
    std::string error;
    if (!ParseCommandLine(a_args, cmd, error)) {
        a_err << "zqasm: " << error << "\n" << UsageText();
        return EXIT_USAGE;
    }
    if (cmd.help) {
        a_out << UsageText();
        return EXIT_DONE;
    }
    if (cmd.version) {
        a_out << "zqasm " << TEVRIN_VERSION_TEXT << '\n';
        return EXIT_DONE;
    }

    const Assembly result = Assemble(cmd.source, AssemblyOptions{cmd.includeFolders}, FileSystemReader());
    // A source that could not be read is not a source error, so it gets the usage status and each
    // message is prefixed.
    if (!result.sourceRead) {
        for (const std::string& e : result.errors) a_err << "zqasm: " << e << '\n';
        return EXIT_USAGE;
    }
    if (!result.Ok()) {
        for (const std::string& e : result.errors) a_err << e << '\n';
        // Example: a single message gives "1 error in demo.asm; nothing written".
        a_err << "zqasm: " << result.errors.size() << (result.errors.size() == 1 ? " error" : " errors")
              << " in " << cmd.source << "; nothing written\n";
        return EXIT_SOURCE_ERRORS;
    }

    if (!WriteImageFiles(result.image, PlanImageFiles(result.image, cmd.image, cmd.wholeImage), error)) {
        a_err << "zqasm: " << error << '\n';
        return EXIT_USAGE;
    }
    const std::string name = BaseName(cmd.source);
    if (!cmd.listing.empty() &&
        !WriteTextFile(cmd.listing, [&](std::ostream& o) { WriteListing(o, result.listing, "zqasm listing of " + name); },
                       a_err)) {
        return EXIT_USAGE;
    }
    if (!cmd.map.empty() &&
        !WriteTextFile(cmd.map, [&](std::ostream& o) { WriteMap(o, result, "zqasm map of " + name); }, a_err)) {
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

} // namespace zqasm
