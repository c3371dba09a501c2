// COutputPane: the "Output" pane of the main window, a dock under the listing where log
// points write their messages while the firmware runs (and where the line of a
// watchpoint's stop is kept).
//
// The run thread hands messages over through the pane's LogQueue (LogQueue::Sink is the
// break point list's log sink); a timer on the user interface thread moves them into the
// text, so the run thread never waits for the window. Messages the queue had to drop are
// counted in one line. The text keeps the last MAX_LINES lines.
#pragma once

#include <QDockWidget>

#include <memory>

#include "frontend/output/LogQueue.h"

class QPlainTextEdit;
class QTimer;

class COutputPane : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int MAX_LINES = 10000;
    static constexpr int DRAIN_PERIOD_MS = 50;

    explicit COutputPane(QWidget* a_parent = nullptr);

    LogQueue& Queue() { return *m_pQueue; }
    // A line from the user interface thread (after what the queue holds).
    void AppendLine(const QString& a_strLine);
    // Empties the pane (a project load); messages still queued are dropped with it.
    void Clear();
    // Moves the queued messages into the text now (the timer does it on its own).
    void Drain();

    QPlainTextEdit* Text() const { return m_pwndText; }

private:
    std::unique_ptr<LogQueue> m_pQueue;
    QPlainTextEdit* m_pwndText = nullptr;
    QTimer* m_pTimer = nullptr;
};
