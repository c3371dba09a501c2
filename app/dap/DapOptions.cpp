/*
 * Reads the adapter's command line into a DapOptions one argument at a time and supplies the usage
 * text. Port numbers are checked by a local helper that accepts only plain decimal digits.
 */
#include "app/dap/DapOptions.h"

#include <cstring>

namespace {

// Only one to five decimal digits pass, so signs, spaces and empty text fail. Five digits keep the
// uint32_t sum at most 99999, far from overflow, and the range check then rejects text such as
// "70000". "00080" gives 80.
std::optional<uint16_t> PortNumber(const char* a_zText)
{
    const size_t length = std::strlen(a_zText);
    if (length == 0 || length > 5) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (a_zText[i] < '0' || a_zText[i] > '9') return std::nullopt;
        value = value * 10 + uint32_t(a_zText[i] - '0');
    }
    if (value > 0xFFFF) return std::nullopt;
    return uint16_t(value);
}

} // namespace

// Arguments are read left to right from index 1, so argv[0] is skipped. Flags may repeat, and a
// later --port replaces an earlier one. The first unknown argument or bad port ends the parse:
// nothing is returned and a_strError is set. --help and --version only set their flags.
std::optional<DapOptions> ParseDapOptions(int a_argc, const char* const* a_argv, std::string& a_strError)
{
    DapOptions options;
    for (int i = 1; i < a_argc; ++i) {
        const char* arg = a_argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (std::strcmp(arg, "--port") == 0) {
            // The bounds test keeps a trailing "--port" from reading past argv. The assignment
            // stores the parsed port, and whether it holds a value decides success. ++i keeps the
            // port's text from being read again as an argument.
            if (i + 1 >= a_argc || !(options.port = PortNumber(a_argv[++i]))) {
                a_strError = "--port needs a port number from 0 to 65535";
                return std::nullopt;
            }
        } else {
            a_strError = std::string("unknown argument ") + arg;
            return std::nullopt;
        }
    }
    return options;
}

// The text is a string literal, so the returned pointer stays valid for the whole program.
const char* DapUsage()
{
    return "Usage: tevrin-dap [--port N]\n"
           "\n"
           "The Debug Adapter Protocol for Tevrin: an editor (VS Code, Neovim's nvim-dap, Emacs's\n"
           "dap-mode, Helix) starts it, launches a project and debugs the firmware on the simulated\n"
           "chip while the LCD, keyboard and display controller plug-ins show the hardware.\n"
           "\n"
           "  (no option)     speak the protocol on standard input and output\n"
           "  --port N        listen on 127.0.0.1:N and speak it on the first connection\n"
           "                  (0: a free port; the port is written to standard error)\n"
           "  --version       print the version\n"
           "  --help          print this text\n"
           "\n"
           "Launch attributes: project (the .prj, required), stopOnEntry (false), realtime\n"
           "(true: paced like the debugger's Run; false: as fast as the host goes), showDevices\n"
           "(true), mainSource, sourceFolders, watch.\n"
           "\n"
           "The plug-ins are bound from the program's folder (TEVRIN_PROGRAM_FOLDER names\n"
           "another, for testing). Without a display their windows stay offscreen.\n";
}
