/*
 * Turns zqasm's arguments into a CommandLine and supplies the --help text. Arguments are read left
 * to right. -h, --help and --version return at once, so arguments after them are not checked.
 * Exactly one argument that is not an option is taken as the source, and when no -o is given the
 * image name is derived from it.
 */
#include "tools/zqasm/CommandLine.h"

namespace zqasm {

namespace {

// Replaces the extension of the last path component with .bin, or appends .bin when that component
// has none. "dir/prog.asm" gives "dir/prog.bin", "a.b/prog" gives "a.b/prog.bin", and "dir/.asm"
// gives "dir/.asm.bin", because a dot right after the slash is no extension.
std::string DefaultImageName(const std::string& a_source)
{
    const size_t slash = a_source.find_last_of('/');
    const size_t dot = a_source.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
        return a_source.substr(0, dot) + ".bin";
    }
    return a_source + ".bin";
}

} // namespace

const char* UsageText()
{
    return "Usage: zqasm SOURCE.asm [options]\n"
           "Assembles a program for the Zq chip.\n"
           "\n"
           "  -o FILE         the program image (default: SOURCE with .bin). FILE holds the fixed\n"
           "                  ROM, CPU 8000H-FFFFH (32 KB; load it at image offset 38000);\n"
           "                  each bank N of 0-13 that holds bytes goes to FILE with -bankN\n"
           "                  before the extension (16 KB; load it at offset N x 4000)\n"
           "  --whole-image   write the whole 256 KB program image to FILE instead (offset 0)\n"
           "  -l FILE         write the listing\n"
           "  -m FILE         write the map (sections and symbols)\n"
           "  -I FOLDER       look for INCLUDE files in FOLDER too\n"
           "  --version       print the version\n"
           "  -h, --help      show this text\n"
           "\n"
           "Source lines: [label:] [instruction or directive] [; comment], and NAME EQU value.\n"
           "Numbers: C000H, 0FFh or FFH (hexadecimal), 17O (octal), 1010b (binary), 255,\n"
           "'c'. Values: + - and <x (low byte), >x (high byte), $ (this line's address).\n"
           "Operands: #imm, zp, abs, abs,X, (zp), (abs), branch target or +/-offset,\n"
           "zp,target (BBR/BBS); register names TEST..LcdFrame stand for 00H-21H.\n"
           "Directives: ORG, BANK n, SECTION NAME, DB, DW, DS, INCLUDE \"file\", EQU.\n"
           "Exit status: 0 done, 1 errors in the source, 2 bad command line or file.\n";
}

// a_out is reset first, so a reused object keeps nothing from an earlier parse.
bool ParseCommandLine(const std::vector<std::string>& a_args, CommandLine& a_out, std::string& a_error)
{
    a_out = CommandLine{};
    for (size_t i = 0; i < a_args.size(); ++i) {
        const std::string& arg = a_args[i];
        // Takes the next argument as the option's value by advancing the loop's i, so "-o out.bin
        // prog.asm" does not read out.bin as the source; an option given last fails instead.
        auto value = [&](std::string& a_target) {
            if (i + 1 >= a_args.size()) {
                a_error = "option " + arg + " needs a value";
                return false;
            }
            a_target = a_args[++i];
            return true;
        };
        if (arg == "-h" || arg == "--help") {
            a_out.help = true;
            return true;
        } else if (arg == "--version") {
            a_out.version = true;
            return true;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(a_out.image)) return false;
        } else if (arg == "-l" || arg == "--listing") {
            if (!value(a_out.listing)) return false;
        } else if (arg == "-m" || arg == "--map") {
            if (!value(a_out.map)) return false;
        } else if (arg == "-I" || arg == "--include") {
            std::string folder;
            if (!value(folder)) return false;
            a_out.includeFolders.push_back(folder);
        } else if (arg == "--whole-image") {
            a_out.wholeImage = true;
        } else if (!arg.empty() && arg[0] == '-') {
            a_error = "unknown option " + arg;
            return false;
        } else if (a_out.source.empty()) {
            a_out.source = arg;
        } else {
            a_error = "more than one source file (" + a_out.source + ", " + arg + ")";
            return false;
        }
    }
    // A --help or --version run never gets here, so it needs no source.
    if (a_out.source.empty()) {
        a_error = "no source file";
        return false;
    }
    // An empty value, as in -o "", also falls back to the derived name.
    if (a_out.image.empty()) a_out.image = DefaultImageName(a_out.source);
    return true;
}

} // namespace zqasm
