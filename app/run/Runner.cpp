#include "app/run/Runner.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/headless/HeadlessHost.h"
#include "app/headless/LogForwarder.h"
#include "app/headless/PictureFile.h"
#include "app/run/KeyText.h"
#include "app/run/RunInterrupt.h"
#include "cpu/Disassembler.h"
#include "cpu/SimulationError.h"
#include "cpu/Watchpoint.h"
#include "debug/CycleProfile.h"
#include "debug/ProfileTable.h"
#include "debug/BreakCondition.h"
#include "project/IProjectViews.h"
#include "project/ProjectLoader.h"
#include "report/OptionReport.h"
#include "report/ReportTemplate.h"
#include "host/HostSession.h"
#include "host/PluginStates.h"
#include "state/MachineCompare.h"
#include "state/StateFile.h"
#include "platform/OutputFile.h"

namespace {

// Message boxes on standard error: "Caption: text". A question is answered No.
class StderrNotifier final : public INotifier {
public:
    NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon,
                      NotifyButtons a_buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", a_strCaption.c_str(), a_strText.c_str());
        std::fflush(stderr);
        return a_buttons == NotifyButtons::Ok ? NotifyAnswer::Ok : NotifyAnswer::No;
    }
};

// The simulation error handler: shows the message the debugger would show (on standard
// error) and keeps the first one for the final state.
struct ErrorRecord {
    Chip* chip = nullptr;
    INotifier* notifier = nullptr;
    std::optional<std::string> first;

    static void OnError(int32_t a_type, const void* a_exception, void* a_context)
    {
        auto& self = *static_cast<ErrorRecord*>(a_context);
        SimulationErrorNotice notice = DescribeSimulationError(a_type, a_exception, self.chip->Cpu.PC);
        if (!notice.show) return;
        self.notifier->Show(notice.text, notice.caption, NotifyIcon::Warning, NotifyButtons::Ok);
        if (!self.first) self.first = notice.text;
    }
};

// Where a scheduled key goes: the keyboard plug-in reads the PC keyboard through an
// event filter on the application, so a key event sent to the main window reaches it as
// a user's key would.
class KeyDelivery {
public:
    explicit KeyDelivery(QWidget& a_target) : m_target(a_target) {}
    void Deliver(const KeyStroke& a_stroke, bool a_press)
    {
        const std::unique_ptr<QKeyEvent> event = KeyEventOf(a_stroke, a_press);
        QApplication::sendEvent(&m_target, event.get());
    }

private:
    QWidget& m_target;
};

// A key event as the run delivered it: after which step, and which event of the schedule.
struct LoggedKey {
    uint64_t step;
    size_t event;
};

// The --key presses and releases in cycle order.
class KeySchedule {
public:
    KeySchedule(const std::vector<KeyPress>& a_keys, KeyDelivery& a_delivery) : m_delivery(a_delivery)
    {
        for (const KeyPress& k : a_keys) {
            const KeyStroke stroke = *KeyStrokeOf(k.keyText);
            m_events.push_back(Event{k.pressAt, true, stroke});
            m_events.push_back(Event{k.pressAt + k.hold, false, stroke});
        }
        std::stable_sort(m_events.begin(), m_events.end(),
                         [](const Event& a, const Event& b) { return a.cycle < b.cycle; });
    }
    bool Empty() const { return m_events.empty(); }
    // Delivers every event due at a_totalCycles; with a log, notes each with a_step.
    void Advance(uint64_t a_totalCycles, std::vector<LoggedKey>* a_pLog = nullptr, uint64_t a_step = 0)
    {
        while (m_next < m_events.size() && m_events[m_next].cycle <= a_totalCycles) {
            if (a_pLog != nullptr) a_pLog->push_back(LoggedKey{a_step, m_next});
            Deliver(m_next++);
        }
    }
    void Deliver(size_t a_event) { m_delivery.Deliver(m_events[a_event].stroke, m_events[a_event].press); }
    // The PC keyboard as the logged events up to a_step left it: every key let go, then
    // those still held pressed again.
    void HoldAsAt(const std::vector<LoggedKey>& a_log, uint64_t a_step)
    {
        std::vector<bool> held(m_events.size(), false);
        for (const LoggedKey& k : a_log) {
            if (k.step > a_step) break;
            const Event& e = m_events[k.event];
            for (size_t i = 0; i < m_events.size(); ++i) {
                if (m_events[i].press && m_events[i].stroke.key == e.stroke.key) held[i] = e.press && i == k.event;
            }
        }
        for (size_t i = 0; i < m_events.size(); ++i) {
            if (m_events[i].press) m_delivery.Deliver(m_events[i].stroke, false);
        }
        for (size_t i = 0; i < m_events.size(); ++i) {
            if (held[i]) Deliver(i);
        }
    }

private:
    struct Event {
        uint64_t cycle;
        bool press;
        KeyStroke stroke;
    };
    KeyDelivery& m_delivery;
    std::vector<Event> m_events;
    size_t m_next = 0;
};

// The trace: one line per executed instruction, into an output file that is there whole
// or not at all. The first write failure or the size limit ends the run.
class TraceWriter {
public:
    TraceWriter(const std::string& a_strPath, uint64_t a_nLimit) : m_file(a_strPath), m_nLimit(a_nLimit) {}

    int32_t Open() { return m_file.Open(); }

    // The instruction at PC and the state it finds. False when the run must end: the
    // write failed, or the line would take the trace past its limit (it is not written).
    bool WriteLine(const Chip& a_chip)
    {
        const CpuState& cpu = a_chip.Cpu;
        char code[DISASSEMBLY_LINE_SIZE];
        DisassembleLine(a_chip.ChipMemory, cpu.PC, code);
        char line[DISASSEMBLY_LINE_SIZE + 64];
        const int n = std::snprintf(line, sizeof line, "%-52s A=%02X X=%02X SP=%02X %c%c%c%c%c%c%c %" PRIu32 "\n",
                                    code, unsigned(cpu.A), unsigned(cpu.X), unsigned(cpu.SP), cpu.N ? 'N' : 'n',
                                    cpu.V ? 'V' : 'v', cpu.B ? 'B' : 'b', cpu.D ? 'D' : 'd', cpu.I ? 'I' : 'i',
                                    cpu.Z ? 'Z' : 'z', cpu.C ? 'C' : 'c', uint32_t(a_chip.Per.TotalCycles));
        const size_t size = std::min(size_t(std::max(n, 0)), sizeof line - 1);
        if (m_file.Size() + size > m_nLimit) {
            m_bLimitReached = true;
            return false;
        }
        return m_file.Write(std::string_view(line, size)) == 0;
    }

    int32_t Commit() { return m_file.Commit(); }
    int32_t Error() const { return m_file.Error(); }
    bool LimitReached() const { return m_bLimitReached; }
    uint64_t Limit() const { return m_nLimit; }

private:
    OutputFile m_file;
    uint64_t m_nLimit;
    bool m_bLimitReached = false;
};

// What the stop predicate looks after. The run's own cycle count starts at TotalCycles
// as the run finds it and counts on in 64 bits from the run control's count of each
// segment, so a limit or a key near 2^32 is not jumped over when TotalCycles wraps, and
// a reset that clears TotalCycles does not move it.
struct StepWatch {
    uint64_t cycleLimit = UINT64_MAX; // in the run's own count
    const RunControl* control = nullptr;
    uint64_t segmentBase = 0; // the run's own count when the current segment began
    TraceWriter* trace = nullptr;
    KeySchedule* keys = nullptr;
    // With a history: the steps so far, the keys delivered after them, and the segments
    // of at least segmentCycles cycles the run is cut into.
    std::vector<LoggedKey>* keyLog = nullptr;
    uint64_t steps = 0;
    uint64_t segmentCycles = 0;
    bool segmentEnded = false;
    bool traceEnded = false; // the trace failed or reached its limit

    static bool StopWhen(const Chip& a_chip, void* a_context)
    {
        auto& self = *static_cast<StepWatch*>(a_context);
        ++self.steps;
        return self.Check(a_chip, self.control->RunCycles());
    }
    // a_segmentCycles: the cycles of the current segment so far. The state before the
    // first step is seen as StopWhen sees it after each step.
    bool Check(const Chip& a_chip, uint64_t a_segmentCycles)
    {
        const uint64_t total = segmentBase + a_segmentCycles;
        if (keys != nullptr) keys->Advance(total, keyLog, steps);
        if (total >= cycleLimit) return true;
        // A halted CPU executes nothing in its next step.
        if (trace != nullptr && !a_chip.Per.Halted && !trace->WriteLine(a_chip)) {
            traceEnded = true;
            return true;
        }
        if (segmentCycles != 0 && a_segmentCycles >= segmentCycles) {
            segmentEnded = true;
            return true;
        }
        return false;
    }
};

// One snapshot of a run's history: the machine after a step, and how the segment that
// led there ended.
struct HistoryPoint {
    uint64_t step;
    RunEnd end;
    MachineSnapshot machine;
};

// What a replay's stop predicate looks after: the logged keys again, after the same
// steps, and the step the recorded segment ended at.
struct ReplayWatch {
    KeySchedule* keys = nullptr;
    const std::vector<LoggedKey>* keyLog = nullptr;
    size_t nextKey = 0;
    uint64_t step = 0;
    uint64_t endStep = 0;
    bool stopAtEnd = true; // false: the segment ended by itself (break point, error, ...)

    static bool StopWhen(const Chip&, void* a_context)
    {
        auto& self = *static_cast<ReplayWatch*>(a_context);
        ++self.step;
        while (self.keyLog != nullptr && self.nextKey < self.keyLog->size() &&
               (*self.keyLog)[self.nextKey].step <= self.step) {
            if ((*self.keyLog)[self.nextKey].step == self.step) self.keys->Deliver((*self.keyLog)[self.nextKey].event);
            ++self.nextKey;
        }
        // A replay that does not end where the record did is stopped one step later.
        return self.step >= self.endStep + (self.stopAtEnd ? 0 : 1);
    }
};

// Replays each segment of a_history from the snapshot at its start and compares the
// machine with the snapshot at its end. The first difference, or nothing.
std::optional<std::string> ReplayHistory(Machine& a_machine, PluginStates& a_devices, const RunOptions& a_run,
                                         const std::vector<HistoryPoint>& a_history, KeySchedule& a_keys,
                                         const std::vector<LoggedKey>& a_keyLog)
{
    Chip& chip = a_machine.GetChip();
    // The errors a replay meets were reported when the run met them.
    const SimulationErrorSink errors = chip.Errors;
    chip.Errors = SimulationErrorSink{};
    std::optional<std::string> difference;
    for (size_t k = 0; k + 1 < a_history.size() && !difference; ++k) {
        a_keys.HoldAsAt(a_keyLog, a_history[k].step);
        QApplication::processEvents();
        const RestoreOutcome restored = RestoreMachine(a_history[k].machine, chip, &a_devices);
        if (!restored.restored) {
            difference = restored.error;
            break;
        }
        ReplayWatch watch;
        watch.keys = &a_keys;
        watch.keyLog = &a_keyLog;
        watch.step = a_history[k].step;
        watch.endStep = a_history[k + 1].step;
        watch.stopAtEnd = a_history[k + 1].end == RunEnd::Predicate || a_history[k + 1].end == RunEnd::Stopped;
        RunOptions run = a_run;
        run.stopWhen = &ReplayWatch::StopWhen;
        run.stopContext = &watch;
        a_machine.GetRunControl().RunOnThisThread(run);
        const std::string d = FirstDifference(CaptureMachine(chip, &a_devices), a_history[k + 1].machine);
        if (!d.empty())
            difference = "The replay from snapshot " + std::to_string(k) + " (step " +
                         std::to_string(a_history[k].step) + ") differs at snapshot " + std::to_string(k + 1) +
                         " (step " + std::to_string(a_history[k + 1].step) + "): " + d + ".";
    }
    chip.Errors = errors;
    // Back to where the run ended, for the outputs.
    a_keys.HoldAsAt(a_keyLog, a_history.back().step);
    QApplication::processEvents();
    RestoreMachine(a_history.back().machine, chip, &a_devices);
    return difference;
}

std::string CantWrite(const char* a_zWhat, const std::string& a_strPath, int32_t a_nError)
{
    return std::string("Can't write the ") + a_zWhat + " " + a_strPath + " (" + OutputFile::ErrorText(a_nError) +
           ").";
}

void PrintMemory(const Chip& a_chip, const MemoryRange& a_range)
{
    for (uint32_t line = a_range.from; line <= a_range.to; line += 16) {
        std::printf("%04XH:", unsigned(line));
        const uint32_t last = std::min(a_range.to, line + 15);
        for (uint32_t a = line; a <= last; ++a) std::printf(" %02X", unsigned(a_chip.ChipMemory[a]));
        std::printf("\n");
    }
}

std::string JsonString(const std::string& a_text)
{
    std::string out = "\"";
    for (unsigned char c : a_text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void PrintState(const Chip& a_chip, const char* a_stop, const std::optional<std::string>& a_error,
                uint32_t a_wallMs)
{
    const CpuState& cpu = a_chip.Cpu;
    auto flag = [](bool b) { return b ? "true" : "false"; };
    std::printf("{\"PC\": %u, \"A\": %u, \"X\": %u, \"SP\": %u, \"N\": %s, \"V\": %s, \"B\": %s, \"D\": %s, "
                "\"I\": %s, \"Z\": %s, \"C\": %s, \"TotalCycles\": %" PRIu32 ", \"ClockStatus\": %" PRIu32
                ", \"stop\": \"%s\", \"error\": %s, \"wall_ms\": %" PRIu32 "}\n",
                unsigned(cpu.PC), unsigned(cpu.A), unsigned(cpu.X), unsigned(cpu.SP), flag(cpu.N), flag(cpu.V),
                flag(cpu.B), flag(cpu.D), flag(cpu.I), flag(cpu.Z), flag(cpu.C), uint32_t(a_chip.Per.TotalCycles),
                uint32_t(a_chip.Per.ClockStatus), a_stop, a_error ? JsonString(*a_error).c_str() : "null",
                a_wallMs);
}

// The window of a plug-in's view as a PNG file.
bool SavePicture(HostSession& a_session, PluginSlot a_slot, const char* a_zWhat, const std::string& a_path,
                 INotifier& a_notifier)
{
    ISimIOView* view = a_session.Plugins().View(a_slot);
    void* window = nullptr;
    if (view == nullptr || !SIMIO_TRUE(SIMIO_CALL(view, GetWindow, &window)) || window == nullptr) {
        ShowError(a_notifier, std::string("The ") + a_zWhat + " plug-in has no window to picture.");
        return false;
    }
    const QImage image = static_cast<QWidget*>(window)->grab().toImage();
    if (const int32_t rc = SavePngFile(image, a_path)) {
        ShowError(a_notifier, CantWrite("picture", a_path, rc));
        return false;
    }
    return true;
}

constexpr char RUN_INTERRUPTED[] = "The run was interrupted.";

// Log points write on standard output, one line each.
void PrintLogMessage(const char* a_zMessage, void*)
{
    std::printf("%s\n", a_zMessage);
}

std::string FormatAddress(uint16_t a_address)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04XH", unsigned(a_address));
    return text;
}

} // namespace

int RunProject(const RunnerOptions& a_options, const std::string& a_strProgramFolder)
{
    StderrNotifier notifier;
    for (const KeyPress& k : a_options.keys) {
        if (!KeyStrokeOf(k.keyText)) {
            ShowError(notifier, "Not a key text: " + k.keyText + ".");
            return RUN_EXIT_FAILURE;
        }
    }

    MessageList messages;
    LogForwarder log(messages, &PrintLogEntry);
    ErrorRecord errors;
    errors.notifier = &notifier;

    HeadlessSetup setup;
    setup.title = "tevrin-run";
    setup.reportTemplate = !a_options.report.empty();
    setup.registerCallbacks = [&errors](Machine& a_machine) {
        errors.chip = &a_machine.GetChip();
        a_machine.GetChip().Errors = SimulationErrorSink{&ErrorRecord::OnError, &errors};
    };
    HeadlessHost host(a_strProgramFolder, notifier, messages, setup);
    HostSession& session = host.Session();
    QWidget& mainWindow = host.MainWindow();
    const bool started = host.Start();
    log.Flush();
    if (!started) return RUN_EXIT_FAILURE;
    Machine& machine = host.GetMachine();
    Chip& chip = machine.GetChip();

    std::unique_ptr<TraceWriter> trace;
    if (!a_options.trace.empty()) {
        trace = std::make_unique<TraceWriter>(a_options.trace, a_options.traceLimit);
        if (const int32_t rc = trace->Open()) {
            ShowError(notifier, CantWrite("trace file", a_options.trace, rc));
            return RUN_EXIT_FAILURE;
        }
    }

    NoProjectViews views;
    int status = RUN_EXIT_OK;
    std::unique_ptr<ProjectLoader> loader = host.MakeLoader(messages, notifier, views);
    if (!LoadProjectLogged(*loader, a_options.project, log)) {
        ShowError(notifier, "Can't load the project " + a_options.project + ".");
        return RUN_EXIT_FAILURE;
    }

    const ExprSymbolLookup symbols = [&](const std::string& a_name, int32_t& a_value) {
        return loader->Symbols().Lookup(a_name, a_value);
    };
    BreakPointList& breakPoints = machine.GetBreakPoints();
    breakPoints.SetLogSink(&PrintLogMessage, nullptr);
    for (const BreakSpec& wanted : a_options.breakPoints) {
        BreakPointInfo info{};
        info.size = sizeof info;
        info.mask = BP_ADDRESS | BP_ENABLED;
        info.address = wanted.address;
        info.enabled = 1;
        breakPoints.AddBreakPoint(&info);
        BreakCondition condition;
        std::string error;
        if (!CompileBreakCondition(wanted.condition, "", "", symbols, condition, error)) {
            ShowError(notifier, "--break " + FormatAddress(wanted.address) + ": " + error);
            return RUN_EXIT_FAILURE;
        }
        breakPoints.SetCondition(wanted.address, std::move(condition));
    }
    for (const std::string& text : a_options.watchpoints) {
        Watchpoint watch;
        std::string error;
        if (!ParseWatchpoint(text, symbols, watch, error)) {
            ShowError(notifier, "--watch " + text + ": " + error);
            return RUN_EXIT_FAILURE;
        }
        breakPoints.AddWatchpoint(std::move(watch));
    }
    if (a_options.freeRun && !a_options.watchpoints.empty())
        std::fprintf(stderr, "The free run ignores watchpoints.\n");
    std::unique_ptr<CycleProfile> profile;
    if (!a_options.profile.empty()) {
        if (a_options.freeRun) std::fprintf(stderr, "The free run counts no cycle profile.\n");
        profile = std::make_unique<CycleProfile>();
    }

    PluginStates deviceStates(session.Plugins());
    if (!a_options.loadState.empty() &&
        !LoadStateFileAndTell(a_options.loadState, chip, &deviceStates, notifier))
        return RUN_EXIT_FAILURE;

    KeyDelivery delivery(mainWindow);
    KeySchedule keys(a_options.keys, delivery);
    StepWatch watch;
    if (a_options.cycles) watch.cycleLimit = *a_options.cycles;
    watch.control = &machine.GetRunControl();
    watch.trace = trace.get();
    if (!keys.Empty()) watch.keys = &keys;

    RunOptions run;
    run.mode = a_options.freeRun ? StepMode::Free : StepMode::Debug;
    run.runTo = a_options.until ? int32_t(*a_options.until) : -1;
    run.paced = a_options.realTime;
    // The history cuts the run into segments and logs the keys delivered.
    std::vector<HistoryPoint> history;
    std::vector<LoggedKey> keyLog;
    if (a_options.snapshotEvery) {
        watch.segmentCycles = *a_options.snapshotEvery;
        watch.keyLog = &keyLog;
    }
    // A limit alone needs no predicate: the run control counts the run's cycles itself.
    if (watch.trace != nullptr || watch.keys != nullptr || watch.segmentCycles != 0) {
        run.stopWhen = &StepWatch::StopWhen;
        run.stopContext = &watch;
    }

    errors.first.reset();
    const char* stop = "cycles";
    uint32_t wallMs = 0;
    // The state before the first step is seen as the predicate sees it after each step:
    // keys due at once, the first trace line, or a cycle count already reached.
    watch.segmentBase = chip.Per.TotalCycles;
    const bool endedAtOnce = watch.Check(chip, 0);
    if (watch.segmentCycles != 0) history.push_back(HistoryPoint{0, RunEnd::Predicate, CaptureMachine(chip, &deviceStates)});
    // The replay below does not count.
    struct ProfileInstalled {
        RunControl& control;
        ProfileInstalled(RunControl& a_control, CycleProfile* a_profile) : control(a_control)
        {
            control.SetProfile(a_profile);
        }
        ~ProfileInstalled() { control.SetProfile(nullptr); }
    };
    std::optional<ProfileInstalled> profiling;
    if (profile) profiling.emplace(machine.GetRunControl(), profile.get());
    if (!endedAtOnce) {
        RunInterrupt interrupt(machine.GetRunControl());
        RunEnd end = RunEnd::Predicate;
        do {
            watch.segmentEnded = false;
            if (watch.cycleLimit != UINT64_MAX) run.cycleLimit = watch.cycleLimit - watch.segmentBase;
            end = machine.GetRunControl().RunOnThisThread(run);
            watch.segmentBase += machine.GetRunControl().RunCycles();
            wallMs += machine.GetRunControl().LastRunMilliseconds();
            if (watch.segmentCycles != 0)
                history.push_back(HistoryPoint{watch.steps, end, CaptureMachine(chip, &deviceStates)});
        } while (end == RunEnd::Predicate && watch.segmentEnded);
        interrupt.Finish();
        switch (end) {
        case RunEnd::RunToAddress: stop = "until"; break;
        case RunEnd::BreakPoint: stop = "break"; break;
        case RunEnd::Watchpoint:
            stop = "watch";
            std::printf("%s\n", machine.GetRunControl().WatchStop().c_str());
            break;
        case RunEnd::Predicate:
        case RunEnd::CycleLimit: stop = "cycles"; break;
        default:
            stop = "error";
            if (end == RunEnd::Stopped && interrupt.Interrupted()) {
                ShowError(notifier, RUN_INTERRUPTED);
                errors.first = RUN_INTERRUPTED;
            }
            if (!errors.first) errors.first = "The run was stopped.";
            break;
        }
    }
    if (watch.traceEnded) {
        // Ended by the trace: a write that failed, or the size limit.
        stop = "error";
        if (trace->LimitReached()) {
            errors.first = "The trace reached its limit of " + std::to_string(trace->Limit()) +
                           " bytes (--trace-limit); the run was stopped.";
            ShowError(notifier, *errors.first);
        } else {
            errors.first = CantWrite("trace file", a_options.trace, trace->Error());
        }
    }
    profiling.reset();
    QApplication::processEvents();
    log.Flush();
    if (errors.first) status = RUN_EXIT_SIMULATION_ERROR;
    if (profile) {
        const std::vector<ProfileRow> rows = BuildProfileTable(*profile, loader->Symbols().Symbols());
        if (const int32_t rc = WriteProfileCsv(a_options.profile, rows)) {
            ShowError(notifier, CantWrite("profile", a_options.profile, rc));
            status = RUN_EXIT_FAILURE;
        }
    }
    // A trace that cannot be written is a failed output: nothing of it is kept.
    if (trace && trace->Error() == 0) trace->Commit();
    if (trace && trace->Error() != 0) {
        ShowError(notifier, CantWrite("trace file", a_options.trace, trace->Error()));
        status = RUN_EXIT_FAILURE;
    }

    if (!history.empty()) {
        size_t bytes = 0;
        for (const HistoryPoint& point : history) {
            bytes += point.machine.chip.size() + point.machine.memory.size() + point.machine.image.size();
            for (const DeviceState& device : point.machine.devices) bytes += device.bytes.size();
        }
        std::fprintf(stderr, "History: %zu snapshots, %zu bytes.\n", history.size(), bytes);
        if (a_options.replayCheck) {
            RunOptions replay = run;
            replay.paced = false;
            replay.cycleLimit = UINT64_MAX; // the replay ends by the recorded steps
            const std::optional<std::string> difference =
                ReplayHistory(machine, deviceStates, replay, history, keys, keyLog);
            QApplication::processEvents();
            log.Flush();
            if (difference) {
                ShowError(notifier, *difference);
                status = RUN_EXIT_REPLAY_DIFFERS;
            } else {
                std::fprintf(stderr, "The replay of %zu segments gave the same machine at every snapshot.\n",
                             history.size() - 1);
            }
        }
    }

    if (!a_options.saveState.empty() && !SaveStateFileAndTell(a_options.saveState, chip, &deviceStates, notifier))
        status = RUN_EXIT_FAILURE;
    if (!a_options.lcdPicture.empty() &&
        !SavePicture(session, PluginSlot::Lcd, "LCD", a_options.lcdPicture, notifier))
        status = RUN_EXIT_FAILURE;
    if (!a_options.displayPicture.empty() &&
        !SavePicture(session, PluginSlot::Display, "display controller", a_options.displayPicture, notifier))
        status = RUN_EXIT_FAILURE;
    if (!a_options.report.empty() &&
        !GenerateOptionReport(chip, session.Version(), session.ReportTemplatePath(), a_options.report,
                              REPORT_MODE_PRINT)) {
        ShowError(notifier, "Can't write the option report " + a_options.report + ".");
        status = RUN_EXIT_FAILURE;
    }

    for (const MemoryRange& range : a_options.memory) PrintMemory(chip, range);
    if (a_options.state) PrintState(chip, stop, errors.first, wallMs);
    std::fflush(stdout);

    session.Shutdown();
    log.Flush();
    return status;
}
