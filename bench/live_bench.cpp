// live-bench: what "Live Update" costs the debugger's run. The whole debugger (main
// window, plug-ins, views) on Qt's offscreen platform runs the demo free (F4) for a few
// seconds at a time, with "Live Update" off, on, and on with the I/O register report
// window open, in turns, and prints the simulated cycles per second of each and the
// process's CPU seconds per wall-clock second (the debugger paces the run to the chip's
// clock, so the cost shows as CPU time, and as lost speed once the host runs short) as
// `name value` lines, with the ratios to the run without live update.
//   live-bench [--seconds S] [--rounds N] [project.prj]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CDebuggerApp.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/reports/HtmlIORegWnd.h"

namespace {

void Wait(int a_ms)
{
    QEventLoop loop;
    QTimer::singleShot(a_ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Figures {
    double cyclesPerSecond;
    double cpuPerSecond;
};

// One free run of a_seconds.
Figures FreeRun(CMainFrame& a_frame, Machine& a_machine, double a_seconds)
{
    a_frame.OnCommand(ID_FILE_POWERONRESET);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = ProcessCpuSeconds();
    a_frame.OnCommand(ID_SIM_FREERUN);
    Wait(int(a_seconds * 1000));
    a_frame.OnCommand(ID_SIM_BREAK);
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    a_machine.GetRunControl().StopRun();
    Wait(50);
    return Figures{double(a_machine.GetRunControl().RunCycles()) / elapsed, cpu / elapsed};
}

double Median(std::vector<double> a_values)
{
    std::sort(a_values.begin(), a_values.end());
    return a_values[a_values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 2.0;
    int rounds = 3;
    std::string project = TEVRIN_DEMO_PROJECT;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (arg == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else project = arg;
    }
    // The bench's own settings store and cache, never the user's.
    QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", settings.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);

    CDebuggerApp debugger(TEVRIN_PROGRAM_FOLDER);
    if (!debugger.Start()) {
        std::fprintf(stderr, "the debugger did not start\n");
        return 1;
    }
    CMainFrame& frame = *debugger.MainFrame();
    frame.show();
    if (!frame.LoadProject(project)) {
        std::fprintf(stderr, "could not load the project %s\n", project.c_str());
        return 1;
    }
    Machine& machine = *debugger.Session().GetMachine();
    Wait(200);

    std::vector<Figures> off;
    std::vector<Figures> on;
    std::vector<Figures> report;
    const auto setLive = [&frame](bool a_on) {
        if (frame.IsLiveUpdateOn() != a_on) frame.OnCommand(ID_VIEW_LIVE_UPDATE);
    };
    const auto setReport = [&frame](bool a_shown) {
        if (frame.IORegWnd()->isVisible() != a_shown) frame.OnCommand(ID_VIEW_REGISTER);
    };
    for (int r = 0; r < rounds; ++r) {
        setReport(false);
        setLive(false);
        off.push_back(FreeRun(frame, machine, seconds));
        setLive(true);
        on.push_back(FreeRun(frame, machine, seconds));
        setReport(true);
        report.push_back(FreeRun(frame, machine, seconds));
    }
    setReport(false);

    const auto speed = [](const std::vector<Figures>& a_runs) {
        std::vector<double> v;
        for (const Figures& f : a_runs) v.push_back(f.cyclesPerSecond);
        return Median(v);
    };
    const auto cpu = [](const std::vector<Figures>& a_runs) {
        std::vector<double> v;
        for (const Figures& f : a_runs) v.push_back(f.cpuPerSecond);
        return Median(v);
    };
    std::printf("live_off_mcycles_per_s %.4g\n", speed(off) / 1e6);
    std::printf("live_on_mcycles_per_s %.4g\n", speed(on) / 1e6);
    std::printf("live_on_report_mcycles_per_s %.4g\n", speed(report) / 1e6);
    std::printf("live_on_speed_ratio %.4g\n", speed(on) / speed(off));
    std::printf("live_on_report_speed_ratio %.4g\n", speed(report) / speed(off));
    std::printf("live_off_cpu_s_per_s %.4g\n", cpu(off));
    std::printf("live_on_cpu_s_per_s %.4g\n", cpu(on));
    std::printf("live_on_report_cpu_s_per_s %.4g\n", cpu(report));
    debugger.Shutdown();
    return 0;
}
