// ExitSignals: SIGTERM, SIGINT and SIGHUP (a logout, a `kill`, Ctrl-C in the terminal
// that started the debugger) end it through its normal exit path, as closing the main
// window does: the settings are saved, the run is stopped, the plug-ins are shut down
// (a sound recording gets its final sizes) and the template copy is deleted. A second
// signal ends the program at once.
//
//     ExitSignals signals([&] { frame->close(); QApplication::quit(); });
//
// The handler does only what a signal handler may: it puts the default handlers back (so
// that the second signal acts at once, also while the exit path runs), and writes one
// byte into a pipe. A QSocketNotifier on the pipe calls a_onSignal on the GUI thread,
// from the event loop; a signal that comes before the loop runs is acted on when it
// starts.
//
// One instance at a time; the handlers are the process's. Needs a QCoreApplication.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

class ExitSignals : public QObject {
public:
    explicit ExitSignals(std::function<void()> a_onSignal);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // Whether a signal has come.
    bool Signalled() const { return m_bSignalled; }

private:
    static void Install(void (*a_handler)(int));
    static void OnSignal(int a_nSignal);
    void OnReadable();

    std::function<void()> m_onSignal;
    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bSignalled = false;
};
