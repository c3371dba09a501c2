// DapSession: runs and steps, their ends and the simulation errors they meet.
#include "app/dap/DapSession.h"

#include "cpu/OpcodeTable.h"
#include "cpu/SimulationError.h"

namespace {

// Log point messages waiting for the GUI thread at most.
constexpr int LOG_BACKLOG = 1000;

// stepBack and reverseContinue with nothing behind; reverseContinue's stop at the oldest
// position the history holds.
constexpr const char* NO_EARLIER_STATE = "There is no earlier state in the history.";
constexpr const char* HISTORY_START = "The history reaches no further back.";

// The exception ids of the simulation errors.
QString ErrorId(int32_t a_nType, const void* a_pException)
{
    if (a_nType == ERROR_TYPE_BASE && a_pException != nullptr) {
        switch (static_cast<const BaseCpuException*>(a_pException)->code) {
        case INVALID_OPCODE: return QStringLiteral("INVALID_OPCODE");
        case TIMER_UNAVAILABLE: return QStringLiteral("TIMER_UNAVAILABLE");
        case CLOCK_SOURCE_OFF: return QStringLiteral("CLOCK_SOURCE_OFF");
        default: return QStringLiteral("CPU_ERROR_%1").arg(static_cast<const BaseCpuException*>(a_pException)->code);
        }
    }
    if (a_nType == ERROR_TYPE_MEMORY && a_pException != nullptr) return QStringLiteral("MEMORY_ACCESS");
    return QStringLiteral("FAIL");
}

} // namespace

// ---- the run thread's side -------------------------------------------------------------

void DapSession::OnSimulationError(int32_t a_nType, const void* a_pException, void* a_pContext)
{
    auto* self = static_cast<DapSession*>(a_pContext);
    const SimulationErrorNotice notice = DescribeSimulationError(a_nType, a_pException, self->m_pChip->Cpu.PC);
    ErrorRecord record;
    record.id = ErrorId(a_nType, a_pException);
    record.caption = QString::fromStdString(notice.caption.empty() ? std::string(ERROR_CAPTION) : notice.caption);
    record.text = notice.show ? QString::fromStdString(notice.text)
                              : QStringLiteral("The simulation stopped with the error %1.").arg(record.id);
    std::lock_guard<std::mutex> lock(self->m_errorMutex);
    if (!self->m_pendingError) self->m_pendingError = std::move(record); // the first one tells why
}

void DapSession::OnRunEnded(void* a_pContext)
{
    auto* self = static_cast<DapSession*>(a_pContext);
    const int generation = self->m_nRunGeneration.load();
    self->m_mailbox.Post([self, generation] { self->RunEnded(generation); });
}

void DapSession::OnLogPoint(const char* a_zMessage, void* a_pContext)
{
    auto* self = static_cast<DapSession*>(a_pContext);
    // A log point in a tight loop of a fast run writes far more than an editor can show:
    // beyond a backlog the messages are counted, and the count is told instead.
    if (self->m_nLogBacklog.fetch_add(1) >= LOG_BACKLOG) {
        self->m_nLogBacklog.fetch_sub(1);
        self->m_nLogDropped.fetch_add(1);
        return;
    }
    self->m_mailbox.Post([self, text = QString::fromUtf8(a_zMessage)] {
        self->m_nLogBacklog.fetch_sub(1);
        if (self->m_bEnded) return;
        self->m_channel.Output(text, QStringLiteral("console"));
        if (const uint64_t dropped = self->m_nLogDropped.exchange(0))
            self->m_channel.Output(QStringLiteral("(%1 log point messages left out: they came faster than they could be sent)")
                                       .arg(dropped),
                                   QStringLiteral("console"));
    });
}

std::optional<DapSession::ErrorRecord> DapSession::TakeError()
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    std::optional<ErrorRecord> error;
    error.swap(m_pendingError);
    return error;
}

// ---- requests ------------------------------------------------------------------------------

void DapSession::Continue(const DapRequest& a_request)
{
    m_runOptions = RunOptions{StepMode::Debug, -1, m_launch.realtime, nullptr, nullptr};
    if (!BeginRun(m_runOptions)) {
        m_channel.Fail(a_request, QStringLiteral("The run could not be started."));
        return;
    }
    m_channel.Respond(a_request, QJsonObject{{"allThreadsContinued", true}});
}

void DapSession::Next(const DapRequest& a_request)
{
    Chip& chip = GetChip();
    const uint16_t pc = chip.Cpu.PC;
    if (chip.ChipMemory[pc] != RunControl::JSR_OPCODE) {
        m_channel.Respond(a_request);
        StepHere();
        return;
    }
    // The run control's step over runs the subroutine to the instruction after the JSR;
    // should the run be held, it goes on with the same end.
    m_runOptions = RunOptions{StepMode::Debug, int32_t((pc + InstructionLengthTable[RunControl::JSR_OPCODE]) & 0xFFFF),
                              true, nullptr, nullptr};
    if (!BeginRun(m_runOptions, true)) {
        m_channel.Fail(a_request, QStringLiteral("The step over could not be started."));
        return;
    }
    m_channel.Respond(a_request);
}

void DapSession::StepIn(const DapRequest& a_request)
{
    m_channel.Respond(a_request);
    StepHere();
}

void DapSession::StepOut(const DapRequest& a_request)
{
    // As the debugger's Step Out: the run ends once an RTS or RTI has popped the innermost
    // subroutine or interrupt frame; without a frame to return from it is a single step.
    if (!FindStepOutTarget(GetChip(), m_stepOut)) {
        m_channel.Respond(a_request);
        StepHere();
        return;
    }
    m_runOptions = RunOptions{StepMode::Debug, -1, true, &StepOutTarget::Reached, &m_stepOut};
    if (!BeginRun(m_runOptions)) {
        m_channel.Fail(a_request, QStringLiteral("The step out could not be started."));
        return;
    }
    m_channel.Respond(a_request);
}

void DapSession::StepBack(const DapRequest& a_request)
{
    History& history = GetHistory();
    if (!history.CanStepBack()) {
        m_channel.Fail(a_request, QString::fromUtf8(NO_EARLIER_STATE));
        return;
    }
    const bool back = history.StepBack();
    ShowTravelled();
    if (!back) {
        m_channel.Fail(a_request, QStringLiteral("The history could not bring back the earlier state."));
        return;
    }
    m_channel.Respond(a_request);
    SendStopped(QStringLiteral("step"));
}

void DapSession::ReverseContinue(const DapRequest& a_request)
{
    History& history = GetHistory();
    if (!history.CanStepBack()) {
        m_channel.Fail(a_request, QString::fromUtf8(NO_EARLIER_STATE));
        return;
    }
    // The stops a forward run makes: the break points, and the watchpoints of the data
    // break points.
    const ReverseStop why = history.ReverseContinue(m_pHost->GetMachine().GetBreakPoints());
    ShowTravelled();
    if (why == ReverseStop::None) {
        m_channel.Fail(a_request, QStringLiteral("The history could not bring back the earlier state."));
        return;
    }
    m_channel.Respond(a_request, QJsonObject{{"allThreadsContinued", true}});
    switch (why) {
    case ReverseStop::BreakPoint: {
        QJsonArray ids;
        for (int id : m_breakpoints.IdsAt(GetChip().Cpu.PC)) ids.append(id);
        SendStopped(QStringLiteral("breakpoint"), {}, ids);
        break;
    }
    case ReverseStop::Watchpoint:
        SendStopped(QStringLiteral("data breakpoint"), QString::fromStdString(history.WatchStop()));
        break;
    case ReverseStop::Start: SendStopped(QStringLiteral("entry"), QString::fromUtf8(HISTORY_START)); break;
    default: SendStopped(QStringLiteral("step")); break;
    }
}

void DapSession::ShowTravelled()
{
    SIMIO_CALL(m_pHost->Session().Plugins().Lcd(), Refresh, SIMIO_REFRESH_NOW);
    const std::vector<std::string>& notices = GetHistory().Notices();
    for (; m_nNoticesTold < notices.size(); ++m_nNoticesTold)
        m_channel.Output(QString::fromStdString(notices[m_nNoticesTold]), QStringLiteral("stderr"));
}

void DapSession::Pause(const DapRequest& a_request)
{
    if (m_state != State::Running) {
        m_channel.Fail(a_request, QStringLiteral("The program is not running."));
        return;
    }
    m_bPauseRequested = true;
    GetRunControl().RequestStop();
    m_channel.Respond(a_request);
}

// ---- runs --------------------------------------------------------------------------------

bool DapSession::BeginRun(const RunOptions& a_options, bool a_bStepOver)
{
    m_bPauseRequested = false;
    TakeError();
    ++m_nRunGeneration;
    SIMIO_CALL(m_pHost->Session().Plugins().Sound(), SetRunning, 1);
    GetHistory().BeforeRun();
    const bool started = a_bStepOver ? GetRunControl().StepOver() : GetRunControl().Start(a_options);
    if (!started) {
        SIMIO_CALL(m_pHost->Session().Plugins().Sound(), SetRunning, 0);
        GetHistory().AfterRun();
        return false;
    }
    m_state = State::Running;
    return true;
}

void DapSession::StepHere()
{
    TakeError();
    GetHistory().BeforeStep();
    GetRunControl().SingleStep();
    GetHistory().AfterStep();
    if (const std::optional<ErrorRecord> error = TakeError()) {
        m_lastError = error;
        SendStopped(QStringLiteral("exception"), error->text);
        return;
    }
    // The step's instruction met a watchpoint: the step says so.
    const std::string& watch = GetRunControl().WatchStop();
    if (!watch.empty()) {
        SendStopped(QStringLiteral("data breakpoint"), QString::fromStdString(watch));
        return;
    }
    SendStopped(QStringLiteral("step"));
}

void DapSession::RunEnded(int a_nGeneration)
{
    if (a_nGeneration != m_nRunGeneration.load() || m_state != State::Running) return;
    FinishRun();
}

void DapSession::FinishRun()
{
    RunControl& run = GetRunControl();
    run.StopRun();
    m_state = State::Stopped;
    SIMIO_CALL(m_pHost->Session().Plugins().Sound(), SetRunning, 0);
    // The LCD as the run left it, as the debugger shows it after a stop.
    SIMIO_CALL(m_pHost->Session().Plugins().Lcd(), Refresh, SIMIO_REFRESH_NOW);
    // The devices as the stop leaves them are part of the history.
    GetHistory().AfterRun();
    m_log.Flush();
    if (const std::optional<ErrorRecord> error = TakeError()) {
        m_lastError = error;
        SendStopped(QStringLiteral("exception"), error->text);
        return;
    }
    switch (run.LastRunEnd()) {
    case RunEnd::BreakPoint: {
        QJsonArray ids;
        for (int id : m_breakpoints.IdsAt(GetChip().Cpu.PC)) ids.append(id);
        SendStopped(QStringLiteral("breakpoint"), {}, ids);
        break;
    }
    case RunEnd::RunToAddress:
    case RunEnd::Predicate: SendStopped(QStringLiteral("step")); break;
    case RunEnd::Watchpoint:
        SendStopped(QStringLiteral("data breakpoint"), QString::fromStdString(run.WatchStop()));
        break;
    default: SendStopped(QStringLiteral("pause")); break;
    }
}

void DapSession::AbandonRun()
{
    if (m_state != State::Running) return;
    GetRunControl().StopRun();
    ++m_nRunGeneration; // its end, already queued, is no longer awaited
    m_state = State::Stopped;
    SIMIO_CALL(m_pHost->Session().Plugins().Sound(), SetRunning, 0);
    GetHistory().AfterRun();
    TakeError();
}

void DapSession::WhileHeld(const std::function<void()>& a_change)
{
    if (m_state != State::Running) {
        a_change();
        return;
    }
    RunControl& run = GetRunControl();
    run.StopRun();
    a_change();
    bool goOn = run.LastRunEnd() == RunEnd::Stopped && !m_bPauseRequested;
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        goOn = goOn && !m_pendingError;
    }
    if (!goOn) {
        FinishRun(); // it ended by itself meanwhile, or was paused
        return;
    }
    ++m_nRunGeneration;
    // The run goes on in a new slice: the history has it end and begin again here.
    GetHistory().AfterRun();
    GetHistory().BeforeRun();
    if (!run.Start(m_runOptions)) FinishRun();
}

void DapSession::SendStopped(const QString& a_strReason, const QString& a_strText, const QJsonArray& a_hitIds)
{
    QJsonObject body{{"reason", a_strReason}, {"threadId", 1}, {"allThreadsStopped", true}};
    if (!a_strText.isEmpty()) {
        body.insert(QStringLiteral("text"), a_strText);
        body.insert(QStringLiteral("description"), a_strText);
    }
    if (!a_hitIds.isEmpty()) body.insert(QStringLiteral("hitBreakpointIds"), a_hitIds);
    m_channel.Event(QStringLiteral("stopped"), body);
}
