/*
 * Runs one Debug Adapter Protocol session. OnFrame checks that each framed message is a JSON
 * request. Dispatch then looks its command up in a static table and refuses it when the session's
 * state does not meet the command's need; the handlers answer through the channel. Launch starts a
 * headless host, hooks the machine's error, run-ended and log-point callbacks to this session,
 * loads the project and reads its sources. Restart reloads in place, while terminate ends the
 * program, and disconnect, input end or destruction tear the host down. Plug-in log entries and
 * collected message boxes go to the editor as output events.
 */
#include "app/dap/DapSession.h"

#include <QGuiApplication>
#include <QJsonDocument>

#include "host/PluginSlots.h"
#include "utility/PathHelpers.h"

namespace {

// How often the plug-ins' log is passed on while nothing else happens.
constexpr int LOG_PERIOD_MS = 200;
// The keyboard's window hangs below the LCD's, as in the debugger.
constexpr int KEYBOARD_HEIGHT = 40;

// The answer to initialize. The empty exceptionBreakpointFilters array tells the editor there are
// no exception filters to offer.
QJsonObject Capabilities()
{
    return QJsonObject{
        {"supportsConfigurationDoneRequest", true},
        {"supportsFunctionBreakpoints", true},
        {"supportsInstructionBreakpoints", true},
        {"supportsEvaluateForHovers", true},
        {"supportsSetVariable", true},
        {"supportsRestartRequest", true},
        {"supportsTerminateRequest", true},
        {"supportsExceptionInfoRequest", true},
        {"supportsReadMemoryRequest", true},
        {"supportsWriteMemoryRequest", true},
        {"supportsDisassembleRequest", true},
        {"exceptionBreakpointFilters", QJsonArray{}},
        {"supportsConditionalBreakpoints", true},
        {"supportsHitConditionalBreakpoints", true},
        {"supportsLogPoints", true},
        {"supportsDataBreakpoints", true},
        {"supportsStepBack", true},
    };
}

// Lines are joined with a newline between them and none after the last, so {"a","b"} gives "a\nb".
// An empty vector gives an empty string.
QString JoinLines(const std::vector<std::string>& a_lines)
{
    QStringList out;
    for (const std::string& line : a_lines) out.append(QString::fromStdString(line));
    return out.join(QLatin1Char('\n'));
}

} // namespace

// ---- the notifier --------------------------------------------------------------------------

NotifyAnswer DapNotifier::Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon,
                               NotifyButtons a_buttons)
{
    // Nothing is displayed: each box is only kept as "Caption: text" for Take to hand over, and
    // the icon is ignored.
    m_vShown.push_back(a_strCaption + ": " + a_strText);
    // No one to ask: a question is answered No.
    return a_buttons == NotifyButtons::Ok ? NotifyAnswer::Ok : NotifyAnswer::No;
}

// Swapping with an empty vector hands over everything collected and leaves the notifier empty, so
// each line is taken exactly once.
std::vector<std::string> DapNotifier::Take()
{
    std::vector<std::string> shown;
    shown.swap(m_vShown);
    return shown;
}

// ---- the session -------------------------------------------------------------------------

DapSession::DapSession(std::string a_strProgramFolder, std::function<void(std::string)> a_send,
                       DapMailbox& a_mailbox, std::function<void()> a_finished)
    : m_strProgramFolder(std::move(a_strProgramFolder)),
      m_channel(std::move(a_send)),
      m_mailbox(a_mailbox),
      m_finished(std::move(a_finished)),
      m_log(m_messages,
            [this](const MessageEntry& a_entry) {
                // Info-level entries go to the editor's console category; every other level goes
                // to stderr.
                m_channel.Output(QString::fromStdString(a_entry.text),
                                 a_entry.level == SIMIO_LOG_INFO ? QStringLiteral("console") : QStringLiteral("stderr"));
            })
{
    // The timer is started only after a successful launch and stopped in EndSession, so the
    // periodic flush runs only while a program is loaded.
    m_logTimer.setInterval(LOG_PERIOD_MS);
    QObject::connect(&m_logTimer, &QTimer::timeout, [this] { m_log.Flush(); });
}

DapSession::~DapSession()
{
    // Cleared first so that the teardown in EndSession does not invoke the finished callback while
    // this object is being destroyed.
    m_finished = nullptr;
    EndSession();
}

// The table is built once, on first use. Each request name maps to its member handler and the
// least state it needs, which Dispatch checks before the call. Requests with Need::Nothing, such
// as threads and disconnect, are accepted even before launch.
const std::map<QString, DapSession::Command>& DapSession::Commands()
{
    static const std::map<QString, Command> commands = {
        {"initialize", {&DapSession::Initialize, Need::Nothing}},
        {"launch", {&DapSession::Launch, Need::Nothing}},
        {"attach", {&DapSession::Attach, Need::Nothing}},
        {"configurationDone", {&DapSession::ConfigurationDone, Need::Launched}},
        {"restart", {&DapSession::Restart, Need::Launched}},
        {"terminate", {&DapSession::Terminate, Need::Launched}},
        {"disconnect", {&DapSession::Disconnect, Need::Nothing}},
        {"setBreakpoints", {&DapSession::SetBreakpoints, Need::Launched}},
        {"setInstructionBreakpoints", {&DapSession::SetInstructionBreakpoints, Need::Launched}},
        {"setFunctionBreakpoints", {&DapSession::SetFunctionBreakpoints, Need::Launched}},
        {"setExceptionBreakpoints", {&DapSession::SetExceptionBreakpoints, Need::Nothing}},
        {"setDataBreakpoints", {&DapSession::SetDataBreakpoints, Need::Launched}},
        {"dataBreakpointInfo", {&DapSession::DataBreakpointInfo, Need::Launched}},
        {"continue", {&DapSession::Continue, Need::Stopped}},
        {"next", {&DapSession::Next, Need::Stopped}},
        {"stepIn", {&DapSession::StepIn, Need::Stopped}},
        {"stepOut", {&DapSession::StepOut, Need::Stopped}},
        {"stepBack", {&DapSession::StepBack, Need::Stopped}},
        {"reverseContinue", {&DapSession::ReverseContinue, Need::Stopped}},
        {"pause", {&DapSession::Pause, Need::Launched}},
        {"threads", {&DapSession::Threads, Need::Nothing}},
        {"stackTrace", {&DapSession::StackTrace, Need::Stopped}},
        {"scopes", {&DapSession::Scopes, Need::Stopped}},
        {"variables", {&DapSession::Variables, Need::Stopped}},
        {"setVariable", {&DapSession::SetVariable, Need::Stopped}},
        {"evaluate", {&DapSession::Evaluate, Need::Stopped}},
        {"source", {&DapSession::Source, Need::Launched}},
        {"exceptionInfo", {&DapSession::ExceptionInfo, Need::Stopped}},
        {"readMemory", {&DapSession::ReadMemory, Need::Stopped}},
        {"writeMemory", {&DapSession::WriteMemory, Need::Stopped}},
        {"disassemble", {&DapSession::Disassemble, Need::Stopped}},
    };
    return commands;
}

void DapSession::OnFrame(const DapFrame& a_frame)
{
    // Once the session has ended, every frame is dropped without an answer.
    if (m_bEnded) return;
    if (!a_frame.ok) {
        // A frame the reader could not take apart has no request to refer to, so it is answered
        // under seq 0 with no command.
        m_channel.FailMessage(0, QString(), QString::fromStdString(a_frame.fault));
        return;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(a_frame.body), &parse);
    if (parse.error != QJsonParseError::NoError) {
        m_channel.FailMessage(0, QString(),
                              QStringLiteral("The message is not JSON: %1 at byte %2.")
                                  .arg(parse.errorString())
                                  .arg(parse.offset));
        return;
    }
    // The object is read before the object check. A non-object document yields an empty object, so
    // the failure below reports seq 0 and an empty command.
    const QJsonObject message = document.object();
    const QJsonValue seq = message.value(QLatin1String("seq"));
    const int nSeq = seq.isDouble() ? seq.toInt() : 0;
    const QJsonValue command = message.value(QLatin1String("command"));
    const QJsonValue arguments = message.value(QLatin1String("arguments"));
    // arguments may be absent; toObject then gives the handler an empty object.
    if (!document.isObject() || message.value(QLatin1String("type")).toString() != QLatin1String("request") ||
        !seq.isDouble() || !command.isString() || !(arguments.isUndefined() || arguments.isObject())) {
        m_channel.FailMessage(nSeq, command.toString(),
                              QStringLiteral("The message is not a request: one needs \"type\": \"request\", a "
                                             "number \"seq\", a text \"command\" and an object of \"arguments\"."));
        return;
    }
    Dispatch(DapRequest{nSeq, command.toString(), arguments.toObject()});
}

void DapSession::Dispatch(const DapRequest& a_request)
{
    const auto found = Commands().find(a_request.command);
    if (found == Commands().end()) {
        m_channel.Fail(a_request, QStringLiteral("tevrin-dap knows no request \"%1\".").arg(a_request.command));
        return;
    }
    const Need need = found->second.need;
    // NotLaunched is tested first for both needs, so stackTrace before launch gets "send launch
    // first" rather than the running or terminated text. Requests needing only Launched still pass
    // while Running or Ended.
    if (need != Need::Nothing && m_state == State::NotLaunched) {
        m_channel.Fail(a_request, QStringLiteral("No program is launched yet: send launch first."));
        return;
    }
    if (need == Need::Stopped && m_state == State::Running) {
        m_channel.Fail(a_request, QStringLiteral("The program is running: pause it first."));
        return;
    }
    if (need == Need::Stopped && m_state == State::Ended) {
        m_channel.Fail(a_request, QStringLiteral("The program has been terminated."));
        return;
    }
    (this->*found->second.handler)(a_request);
}

void DapSession::Initialize(const DapRequest& a_request)
{
    m_bLinesStartAt1 = a_request.arguments.value(QLatin1String("linesStartAt1")).toBool(true);
    m_bColumnsStartAt1 = a_request.arguments.value(QLatin1String("columnsStartAt1")).toBool(true);
    m_channel.Respond(a_request, Capabilities());
}

void DapSession::Attach(const DapRequest& a_request)
{
    m_channel.Fail(a_request, QStringLiteral("tevrin-dap starts the simulation itself: use launch, not attach."));
}

void DapSession::Launch(const DapRequest& a_request)
{
    // Only one launch per session is allowed. After terminate the state is Ended, not NotLaunched,
    // so a second launch is still refused.
    if (m_state != State::NotLaunched) {
        m_channel.Fail(a_request, QStringLiteral("A program is launched already: use restart, or disconnect."));
        return;
    }
    QString error;
    const std::optional<DapLaunchArgs> args = ReadLaunchArgs(a_request.arguments, error);
    if (!args) {
        m_channel.Fail(a_request, error);
        return;
    }
    // Stored before the host starts, since LoadProject, ReadSources and ShowDevices read m_launch.
    m_launch = *args;

    HeadlessSetup setup;
    setup.title = "tevrin-dap";
    // Hooks this session to the host's machine. m_pChip lets OnSimulationError reach the chip from
    // the run thread.
    setup.registerCallbacks = [this](Machine& a_machine) {
        m_pChip = &a_machine.GetChip();
        a_machine.GetChip().Errors = SimulationErrorSink{&DapSession::OnSimulationError, this};
        a_machine.GetRunControl().SetRunEndedCallback(&DapSession::OnRunEnded, this);
        a_machine.GetBreakPoints().SetLogSink(&DapSession::OnLogPoint, this);
    };
    m_pHost = std::make_unique<HeadlessHost>(m_strProgramFolder, m_notifier, m_messages, setup);
    const bool started = m_pHost->Start();
    // Flushed before the check, so whatever the plug-ins logged while binding reaches the editor
    // even when the start fails.
    m_log.Flush();
    if (!started) {
        m_pHost.reset();
        m_pChip = nullptr;
        const std::vector<std::string> shown = m_notifier.Take();
        // With no collected message box, a generic text explains the failure; otherwise the boxes'
        // lines become the error.
        m_channel.Fail(a_request, shown.empty() ? QStringLiteral("The device plug-ins could not be bound.")
                                                : JoinLines(shown));
        return;
    }
    // The history and loader need the started host's machine and plug-ins, so they are made only
    // after Start succeeded.
    m_pHistory = std::make_unique<SessionHistory>(m_pHost->GetMachine(), m_pHost->Session().Plugins());
    m_pLoader = m_pHost->MakeLoader(m_messages, m_notifier, m_views);
    // A failed load drops everything made since Start and leaves the state NotLaunched, so another
    // launch may be tried.
    if (!LoadProject(error)) {
        m_pLoader.reset();
        m_pHost.reset();
        m_pHistory.reset();
        m_pChip = nullptr;
        m_channel.Fail(a_request, error);
        return;
    }
    // The program stays stopped at its loaded state until configurationDone, where Proceed chooses
    // between the entry stop and a run.
    m_state = State::Stopped;
    if (m_launch.showDevices) ShowDevices();
    m_logTimer.start();
    // Launch is answered and pending output sent before the initialized event. That event invites
    // the editor to send its break points and then configurationDone.
    m_channel.Respond(a_request);
    FlushOutput();
    m_channel.Event(QStringLiteral("initialized"));
}

bool DapSession::LoadProject(QString& a_strError)
{
    const bool loaded = LoadProjectLogged(*m_pLoader, m_launch.project, m_log);
    // The message boxes are taken whether or not the load worked. On failure they lead the error
    // text; on success they go out as stderr output.
    const std::vector<std::string> shown = m_notifier.Take();
    if (!loaded) {
        std::vector<std::string> lines = shown;
        lines.push_back("Can't load the project " + m_launch.project + ".");
        a_strError = JoinLines(lines);
        return false;
    }
    for (const std::string& line : shown) m_channel.Output(QString::fromStdString(line), QStringLiteral("stderr"));
    // A register fault of the load's reset.
    if (const std::optional<ErrorRecord> fault = TakeError())
        m_channel.Output(fault->caption + QStringLiteral(": ") + fault->text, QStringLiteral("stderr"));
    // A new program: the history begins again at the first run or step.
    GetHistory().Clear();
    ReadSources();
    // The watch list is pointed at the newly loaded map's symbols before its entries are rebuilt.
    m_watch.SetSymbols(&m_pLoader->Symbols());
    while (m_watch.Count() > 0) m_watch.Remove(m_watch.Count() - 1);
    for (const std::string& name : m_launch.watch) m_watch.Add(name);
    return true;
}

void DapSession::ReadSources()
{
    // Cleared first, so after a failed read no source of the previous project remains and
    // m_strSourceError says why.
    m_sources.Clear();
    m_strSourceError.clear();
    const ListFileRead& listing = m_pLoader->Listing();
    // Both the loader's listing name and the listing's own file name must be non-empty before a
    // source map is built.
    if (m_pLoader->ListingFileName().empty() || listing.FileName().empty()) {
        m_strSourceError = "The project " + m_launch.project + " has no listing that could be read.";
        return;
    }
    // mainSource is matched by its base name only. When it contains a folder, file 0's path is
    // then set to mainSource exactly as given.
    if (!m_sources.Build(listing.FileName(), listing, BaseName(m_launch.mainSource), m_strSourceError)) return;
    if (m_launch.mainSource.find('/') != std::string::npos) m_sources.SetPath(0, m_launch.mainSource);
    // The folders are handed over in this order: the launch's sourceFolders, then the project's
    // folder, then the listing's folder.
    std::vector<std::string> folders = m_launch.sourceFolders;
    folders.push_back(GetFolder(m_launch.project.c_str()));
    folders.push_back(GetFolder(listing.FileName().c_str()));
    m_sources.FindFiles(folders);
}

void DapSession::ShowDevices()
{
    // The offscreen platform has no windows to show, so nothing is shown or moved.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    const PluginBinding& plugins = m_pHost->Session().Plugins();
    ISimIOView* lcd = plugins.View(PluginSlot::Lcd);
    ISimIOView* keyboard = plugins.View(PluginSlot::Keyboard);
    SIMIO_CALL(lcd, Show, 1);
    SimIORect rect{};
    // The keyboard is placed at the LCD window's bottom-left corner with the LCD's width. An LCD
    // with left 100, right 420 and bottom 300 gives a 320 by 40 keyboard at (100, 300).
    SIMIO_CALL(lcd, GetWindowRect, &rect);
    SIMIO_CALL(keyboard, MoveTo, rect.left, rect.bottom);
    SIMIO_CALL(keyboard, Resize, rect.right - rect.left, KEYBOARD_HEIGHT);
    SIMIO_CALL(keyboard, Show, 1);
    SIMIO_CALL(plugins.View(PluginSlot::Display), Show, 1);
}

void DapSession::ConfigurationDone(const DapRequest& a_request)
{
    // configurationDone is accepted once per session. Afterwards a restart proceeds on its own.
    if (m_bConfigured) {
        m_channel.Fail(a_request, QStringLiteral("The configuration is done already."));
        return;
    }
    m_bConfigured = true;
    m_channel.Respond(a_request);
    Proceed();
}

void DapSession::Proceed()
{
    if (m_state != State::Stopped) return; // the editor ran it already
    if (m_launch.stopOnEntry) {
        SendStopped(QStringLiteral("entry"));
        return;
    }
    // The run takes the launch's realtime choice. If it cannot start, a pause stop with a text
    // keeps the editor from waiting for a stop that never comes.
    m_runOptions = RunOptions{StepMode::Debug, -1, m_launch.realtime, nullptr, nullptr};
    if (!BeginRun(m_runOptions)) SendStopped(QStringLiteral("pause"), QStringLiteral("The run could not be started."));
}

void DapSession::Restart(const DapRequest& a_request)
{
    // Starts from the current launch arguments. Only an arguments object in the request replaces
    // them, and it is read in full first, so a bad object fails the restart before anything
    // changes.
    DapLaunchArgs args = m_launch;
    const QJsonValue changed = a_request.arguments.value(QLatin1String("arguments"));
    QString error;
    if (changed.isObject()) {
        const std::optional<DapLaunchArgs> read = ReadLaunchArgs(changed.toObject(), error);
        if (!read) {
            m_channel.Fail(a_request, error);
            return;
        }
        args = *read;
    }
    // The run is abandoned before hit counts are reset and the project reloaded, since no request
    // may touch the machine while a run thread works.
    AbandonRun();
    // The program starts again, and so do the hit counts.
    DapBreakpoints::ResetHits(m_pHost->GetMachine().GetBreakPoints());
    m_launch = args;
    // A failed reload leaves the session Ended, so stepping requests are refused as terminated and
    // launch stays refused.
    if (!LoadProject(error)) {
        m_state = State::Ended;
        m_channel.Fail(a_request, error);
        return;
    }
    m_state = State::Stopped;
    // The listing may have changed: every source file's break points are placed again.
    for (auto& [owner, request] : m_mapSourceRequests) {
        // Each kept setBreakpoints request is placed again. Every resulting break point goes out
        // as a changed event, since its line or verification may differ in the new listing.
        const QJsonArray placed = PlaceSourceBreakpoints(owner, request);
        for (const QJsonValue& bp : placed)
            m_channel.Event(QStringLiteral("breakpoint"), QJsonObject{{"reason", "changed"}, {"breakpoint", bp}});
    }
    m_channel.Respond(a_request);
    FlushOutput();
    // Without configurationDone the program waits stopped, as after launch.
    if (m_bConfigured) Proceed();
}

void DapSession::Terminate(const DapRequest& a_request)
{
    AbandonRun();
    // Only the first terminate sends exited, with code 0, and terminated. A repeat is answered
    // with no events.
    const bool first = m_state != State::Ended;
    m_state = State::Ended;
    m_channel.Respond(a_request);
    FlushOutput();
    if (!first) return;
    m_channel.Event(QStringLiteral("exited"), QJsonObject{{"exitCode", 0}});
    m_channel.Event(QStringLiteral("terminated"));
}

void DapSession::Disconnect(const DapRequest& a_request)
{
    // Disconnect is accepted before launch, when there is no host and so no run to abandon.
    if (m_pHost) AbandonRun();
    m_channel.Respond(a_request);
    EndSession();
}

void DapSession::OnInputClosed()
{
    EndSession();
}

void DapSession::EndSession()
{
    // The flag makes teardown happen once, whether it comes from disconnect, the end of input or
    // the destructor.
    if (m_bEnded) return;
    m_bEnded = true;
    m_logTimer.stop();
    if (m_pHost) {
        // The run is ended and the log flushed while the host still exists. The loader is released
        // before the plug-ins shut down and the host and history are dropped.
        AbandonRun();
        m_log.Flush();
        m_pLoader.reset();
        m_pHost->Session().Shutdown();
        m_pHost.reset();
        m_pHistory.reset();
        m_pChip = nullptr;
    }
    // The finished callback comes last, after the session's objects are released; it is null when
    // the destructor ends the session.
    if (m_finished) m_finished();
}

void DapSession::FlushOutput()
{
    // Pending log entries go out first, then each collected message box as stderr output.
    m_log.Flush();
    for (const std::string& line : m_notifier.Take()) m_channel.Output(QString::fromStdString(line), QStringLiteral("stderr"));
}
