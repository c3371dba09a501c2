// tevrin-run: the headless runner. Loads a project as the debugger does, runs it and
// reports; see RunnerUsage() for the command line.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/headless/ProgramFolder.h"
#include "app/run/Runner.h"
#include "app/run/RunnerOptions.h"
#include "project/VersionInfo.h"

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<RunnerOptions> options = ParseRunnerOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tevrin-run: %s\n(tevrin-run --help tells more)\n", error.c_str());
        return RUN_EXIT_FAILURE;
    }
    if (options->help) {
        std::fputs(RunnerUsage(), stdout);
        return RUN_EXIT_OK;
    }
    if (options->version) {
        std::printf("tevrin-run %s\n", VersionTitle(MakeVersionInfo(), g_strBodyName).c_str());
        return RUN_EXIT_OK;
    }

    // No display needed unless the user asks for another platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);

    return RunProject(*options, ProgramFolder());
}
