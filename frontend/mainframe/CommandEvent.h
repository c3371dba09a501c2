// A command posted to a window's queue: how the run thread reaches the main window (the
// stop command when a run ends, the clock-status update) without waiting for it.
#pragma once

#include <QEvent>

class QObject;

class CCommandEvent : public QEvent {
public:
    static QEvent::Type EventType();

    explicit CCommandEvent(int a_nCommand) : QEvent(EventType()), m_nCommand(a_nCommand) {}
    int Command() const { return m_nCommand; }

private:
    int m_nCommand;
};

// Queues a_nCommand for a_pTarget; safe from any thread, returns at once. The event is
// dropped if the target is destroyed before its thread gets to it.
void PostCommand(QObject* a_pTarget, int a_nCommand);
