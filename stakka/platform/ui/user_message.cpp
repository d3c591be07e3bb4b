/*
 * Carries an integer to a QObject through Qt's event queue, under one event type registered on
 * first use.
 */
#include "platform/ui/user_message.h"

#include <QCoreApplication>

UserMessageEvent::UserMessageEvent(int message) : QEvent(EventType()), message_(message) {}

QEvent::Type UserMessageEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostUserMessage(QObject* receiver, int message) {
    // Qt's queue takes ownership and deletes the event, so it must be heap-allocated.
    QCoreApplication::postEvent(receiver, new UserMessageEvent(message));
}

int UserMessageOf(const QEvent* event) {
    if (event->type() != UserMessageEvent::EventType()) {
        return 0;
    }
    return static_cast<const UserMessageEvent*>(event)->Message();
}
