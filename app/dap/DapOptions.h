// DapOptions: tevrin-dap's command line.
//
//   tevrin-dap              the protocol on standard input and output
//   tevrin-dap --port N     the protocol on one TCP connection to 127.0.0.1:N
//   tevrin-dap --version    the version, then exit
//   tevrin-dap --help       the usage, then exit
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DapOptions {
    bool help = false;
    bool version = false;
    std::optional<uint16_t> port;
};

// Nothing, with a_strError set, for a command line that is not one of the forms above.
std::optional<DapOptions> ParseDapOptions(int a_argc, const char* const* a_argv, std::string& a_strError);
const char* DapUsage();
