// DapSession: one debugging session of an editor over the Debug Adapter Protocol, on the
// machine, run control, project loader and plug-in binding the debugger uses.
//
// Everything here runs on the GUI thread (Qt's, where the plug-ins' windows live): the
// transport hands over each message, and the run control's end of a run comes through the
// mailbox. While a run thread works, no request touches the machine: those that read or
// change it are refused ("The program is running"), and break point changes hold the run
// (StopRun), change the list and let it go on. Simulation errors are recorded on the
// thread where they happen and reported with the stop.
//
// The session's course:
//   initialize                          the capabilities below
//   launch                              bind the plug-ins, load the project, read its
//                                       listing's source files; then the initialized event
//   setBreakpoints ... configurationDone   then a stop on entry, or the run
//   continue / next / stepIn / stepOut / pause   runs and steps; each ends in a stopped event
//   stackTrace, scopes, variables, evaluate, readMemory, disassemble ...   while stopped
//   terminate                           the exited (0) and terminated events
//   disconnect, or the end of the input the plug-ins shut down and the program ends
//
// Break points may carry a condition, a hit count and a log message in the expression
// language of the debugger's own conditional break points (debug/BreakCondition.h); a log
// point's message comes as output. Data break points are the machine's watchpoints, and
// their stop says what was accessed.
//
// Time travel: the debug runs and steps, the edits (setVariable, writeMemory) and the
// loads are recorded in the machine's history (host/SessionHistory.h), as the debugger
// records them. stepBack brings back the machine before the last instruction (stopped,
// reason "step"); reverseContinue goes back to the most recent earlier stop a forward run
// would have made at a break point ("breakpoint") or a data break point ("data
// breakpoint", with what was accessed), or else to where the history begins ("entry",
// with the text "The history reaches no further back."). With nothing behind the current
// position both are refused with "There is no earlier state in the history.". The history
// begins at the first run or step after a launch or restart.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/dap/DapBreakpoints.h"
#include "app/dap/DapChannel.h"
#include "app/dap/DapFrameReader.h"
#include "app/dap/DapLaunch.h"
#include "app/dap/DapMailbox.h"
#include "app/dap/SourceMap.h"
#include "app/headless/HeadlessHost.h"
#include "app/headless/LogForwarder.h"
#include "cpu/RunControl.h"
#include "debug/StepOut.h"
#include "frontend/watch/WatchList.h"
#include "host/SessionHistory.h"
#include "project/IProjectViews.h"
#include "project/MessageList.h"
#include "utility/INotifier.h"

// The message boxes of start-up and project loading, kept for the editor: the session
// sends them as output and as the text of a failed launch.
class DapNotifier final : public INotifier {
public:
    NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon,
                      NotifyButtons a_buttons) override;
    // What was shown since the last call, one "Caption: text" each.
    std::vector<std::string> Take();

private:
    std::vector<std::string> m_vShown;
};

class DapSession {
public:
    // a_send takes a whole framed message; a_mailbox hands the end of a run over from the
    // run thread; a_finished is called once when the session is over.
    DapSession(std::string a_strProgramFolder, std::function<void(std::string)> a_send, DapMailbox& a_mailbox,
               std::function<void()> a_finished);
    ~DapSession();
    DapSession(const DapSession&) = delete;
    DapSession& operator=(const DapSession&) = delete;

    void OnFrame(const DapFrame& a_frame);
    // The input ended: the session ends as after disconnect.
    void OnInputClosed();

private:
    enum class State { NotLaunched, Stopped, Running, Ended };
    enum class Need { Nothing, Launched, Stopped };
    using Handler = void (DapSession::*)(const DapRequest&);
    struct Command {
        Handler handler;
        Need need;
    };
    // A simulation error as it was reported.
    struct ErrorRecord {
        QString id;   // INVALID_OPCODE, MEMORY_ACCESS, ...
        QString text; // the simulation error's own message
        QString caption;
    };
    // What one setBreakpoints asked, kept to place it again after a restart.
    struct SourceRequest {
        QJsonObject source;
        std::vector<int32_t> lines; // as the listing numbers them
        std::vector<int> ids;
        std::vector<QJsonObject> rules; // each break point as asked: its condition, hit count and log message
    };

    static const std::map<QString, Command>& Commands();
    void Dispatch(const DapRequest& a_request);

    // ---- the session's course (DapSession.cpp) ------------------------------------------
    void Initialize(const DapRequest& a_request);
    void Launch(const DapRequest& a_request);
    void Attach(const DapRequest& a_request);
    void ConfigurationDone(const DapRequest& a_request);
    void Restart(const DapRequest& a_request);
    void Terminate(const DapRequest& a_request);
    void Disconnect(const DapRequest& a_request);
    // Loads m_launch's project into the started host; false with a_strError set.
    bool LoadProject(QString& a_strError);
    // The listing's source files and where they are.
    void ReadSources();
    // After configurationDone and restart: the stop on entry, or the run.
    void Proceed();
    void ShowDevices();
    void EndSession();
    void FlushOutput();

    // ---- runs and steps (DapSessionRun.cpp) ------------------------------------------
    void Continue(const DapRequest& a_request);
    void Next(const DapRequest& a_request);
    void StepIn(const DapRequest& a_request);
    void StepOut(const DapRequest& a_request);
    void StepBack(const DapRequest& a_request);
    void ReverseContinue(const DapRequest& a_request);
    void Pause(const DapRequest& a_request);
    // Starts a run thread with a_options, or the run control's step over (whose run has
    // the same options); false when none could be started.
    bool BeginRun(const RunOptions& a_options, bool a_bStepOver = false);
    // One step on this thread, then its stopped event.
    void StepHere();
    // After stepBack and reverseContinue: the devices show the earlier machine; what the
    // replay could not restore is told once.
    void ShowTravelled();
    // Queued from the run thread when a run has ended.
    void RunEnded(int a_nGeneration);
    // Joins the ended run and reports its stop.
    void FinishRun();
    // Ends a run without a stopped event (terminate, disconnect, restart).
    void AbandonRun();
    // Runs a_change with no run thread present: a run is held and then goes on, unless it
    // ended by itself meanwhile, whose stop is then reported.
    void WhileHeld(const std::function<void()>& a_change);
    void SendStopped(const QString& a_strReason, const QString& a_strText = {}, const QJsonArray& a_hitIds = {});
    static void OnSimulationError(int32_t a_nType, const void* a_pException, void* a_pContext);
    static void OnRunEnded(void* a_pContext);
    std::optional<ErrorRecord> TakeError();

    // ---- break points (DapSessionBreakpoints.cpp) ------------------------------------------
    void SetBreakpoints(const DapRequest& a_request);
    void SetInstructionBreakpoints(const DapRequest& a_request);
    void SetFunctionBreakpoints(const DapRequest& a_request);
    void SetExceptionBreakpoints(const DapRequest& a_request);
    void SetDataBreakpoints(const DapRequest& a_request);
    // The address a break point of the request names (and the list's note for it), or
    // nothing with the reason.
    using AddressOf = std::function<std::optional<uint16_t>(const QJsonObject&, std::string&, QString&)>;
    // The instruction and function break points: each names one address.
    void SetAddressBreakpoints(const DapRequest& a_request, const char* a_zOwner, const AddressOf& a_addressOf);
    void DataBreakpointInfo(const DapRequest& a_request);
    // The break points of one source file, placed through the listing.
    QJsonArray PlaceSourceBreakpoints(const std::string& a_strOwner, SourceRequest& a_request);
    void ApplyBreakpoints(const std::string& a_strOwner, std::vector<WantedBreakpoint> a_vWanted);
    // The map's symbols for expressions.
    ExprSymbolLookup SymbolLookup() const;
    // The rule of a break point of a request (null when it has none), compiled with the
    // map's symbols; false with the parser's message.
    bool CompileRule(const QJsonObject& a_bp, std::shared_ptr<const BreakCondition>& a_rule, QString& a_strError) const;
    // Log points' messages, from the run thread: each becomes an output event.
    static void OnLogPoint(const char* a_zMessage, void* a_pContext);
    // A verified break point at an address, with its source line where the listing has one.
    QJsonObject AddressBreakpoint(int a_nId, uint16_t a_address) const;

    // ---- what a stopped program shows (DapSessionStopped.cpp) ------------------------------
    void Threads(const DapRequest& a_request);
    void StackTrace(const DapRequest& a_request);
    void Scopes(const DapRequest& a_request);
    void Variables(const DapRequest& a_request);
    void SetVariable(const DapRequest& a_request);
    void Evaluate(const DapRequest& a_request);
    void Source(const DapRequest& a_request);
    void ExceptionInfo(const DapRequest& a_request);
    void ReadMemory(const DapRequest& a_request);
    void WriteMemory(const DapRequest& a_request);
    void Disassemble(const DapRequest& a_request);
    // A frame of the stack trace: where it executes, and the interrupt or BRK that entered
    // it, if one did ("IRQ at 8123H (timer 0)").
    struct CodeFrame {
        uint16_t address = 0;
        bool known = true; // false: stack bytes that are no return address
        QString entry;
    };
    // PC's frame, then the callers' from the call stack, the innermost first.
    std::vector<CodeFrame> CodeFrames();
    QJsonObject FrameObject(int a_nId, const CodeFrame& a_frame);
    // The protocol's source object of a source file.
    QJsonObject SourceObject(int a_nFile) const;
    // The label a_address lies at or after, as "Name" or "Name+n"; empty without one.
    QString LabelOf(uint16_t a_address) const;
    // Line numbers between the listing's (from 1) and the editor's.
    int ToClientLine(int32_t a_nLine) const { return a_nLine - (m_bLinesStartAt1 ? 0 : 1); }
    int32_t FromClientLine(int a_nLine) const { return a_nLine + (m_bLinesStartAt1 ? 0 : 1); }
    int ClientColumn() const { return m_bColumnsStartAt1 ? 1 : 0; }

    Chip& GetChip() { return m_pHost->GetMachine().GetChip(); }
    History& GetHistory() { return m_pHistory->Get(); }
    RunControl& GetRunControl() { return m_pHost->GetMachine().GetRunControl(); }

    const std::string m_strProgramFolder;
    DapChannel m_channel;
    DapMailbox& m_mailbox;
    std::function<void()> m_finished;

    DapNotifier m_notifier;
    MessageList m_messages;
    LogForwarder m_log;
    QTimer m_logTimer;
    NoProjectViews m_views;
    std::unique_ptr<HeadlessHost> m_pHost;
    std::unique_ptr<ProjectLoader> m_pLoader;
    std::unique_ptr<SessionHistory> m_pHistory; // while the host is started
    size_t m_nNoticesTold = 0;                  // of the history's notices
    WatchList m_watch;
    SourceMap m_sources;
    std::string m_strSourceError; // why the listing gave no source files
    DapBreakpoints m_breakpoints;
    std::map<std::string, SourceRequest> m_mapSourceRequests;

    DapLaunchArgs m_launch;
    State m_state = State::NotLaunched;
    bool m_bConfigured = false;
    bool m_bLinesStartAt1 = true;
    bool m_bColumnsStartAt1 = true;
    bool m_bEnded = false;

    RunOptions m_runOptions; // of the run going on, to let it go on after a hold
    StepOutTarget m_stepOut; // the frame a step out leaves, read by the run thread
    bool m_bPauseRequested = false;
    std::atomic<int> m_nRunGeneration{0};
    std::atomic<int> m_nLogBacklog{0};      // log point messages posted, not yet sent
    std::atomic<uint64_t> m_nLogDropped{0}; // left out since the last one sent

    Chip* m_pChip = nullptr; // for the error callback, which may come on the run thread
    std::mutex m_errorMutex;
    std::optional<ErrorRecord> m_pendingError;
    std::optional<ErrorRecord> m_lastError; // for exceptionInfo
};
