/*
 * Creates one custom Qt event type for commands and posts command events of that type to a target
 * object.
 */
#include "frontend/mainframe/CommandEvent.h"

#include <QCoreApplication>

QEvent::Type CCommandEvent::EventType()
{
    // The static local registers the type only once, on first use.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostCommand(QObject* a_pTarget, int a_nCommand)
{
    QCoreApplication::postEvent(a_pTarget, new CCommandEvent(a_nCommand));
}
