// tevrin-dap: the Debug Adapter Protocol for editors, on the debugger's machine, run
// control, project loader and plug-ins. See DapUsage() for the command line.
#include <QApplication>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/dap/DapListen.h"
#include "app/dap/DapOptions.h"
#include "app/dap/DapSession.h"
#include "app/dap/DapTransport.h"
#include "app/headless/ProgramFolder.h"
#include "project/VersionInfo.h"

namespace {

constexpr int EXIT_BAD_ARGUMENTS = 2;

void SayListening(uint16_t a_nPort)
{
    std::fprintf(stderr, "tevrin-dap: listening on 127.0.0.1:%u\n", unsigned(a_nPort));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<DapOptions> options = ParseDapOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tevrin-dap: %s\n(tevrin-dap --help tells more)\n", error.c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    if (options->help) {
        std::fputs(DapUsage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("tevrin-dap %s\n", VersionTitle(MakeVersionInfo(), g_strBodyName).c_str());
        return 0;
    }

    // A vanished editor is a failed write, not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    int input = STDIN_FILENO;
    int output = STDOUT_FILENO;
    if (options->port) {
        input = output = AcceptOneClient(*options->port, &SayListening, error);
        if (input < 0) {
            std::fprintf(stderr, "tevrin-dap: %s\n", error.c_str());
            return 1;
        }
    } else {
        // Standard output carries the protocol alone: whatever else writes to it (a
        // library, a plug-in) goes to standard error instead.
        output = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }

    // The plug-ins' windows go on the desktop when there is one.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    DapMailbox mailbox;
    DapTransport transport(input, output);
    DapSession session(
        ProgramFolder(), [&transport](std::string a_strBytes) { transport.Send(std::move(a_strBytes)); }, mailbox,
        [] { QCoreApplication::exit(0); });
    if (!transport.Start(mailbox, {[&session](const DapFrame& a_frame) { session.OnFrame(a_frame); },
                                   [&session] { session.OnInputClosed(); }})) {
        std::fprintf(stderr, "tevrin-dap: cannot start the protocol's threads\n");
        return 1;
    }
    const int status = QApplication::exec();
    transport.Stop();
    return status;
}
