#pragma once

#include <QEvent>
#include <QObject>

// A window message without parameters (such as 1123) as a Qt event. Posting is
// safe from any thread; the event is handled on the receiver's thread.
class UserMessageEvent final : public QEvent {
public:
    explicit UserMessageEvent(int message);
    int Message() const { return message_; }
    static QEvent::Type EventType();

private:
    int message_;
};

void PostUserMessage(QObject* receiver, int message);
// The message carried by `event`, or 0 when it is no user message.
int UserMessageOf(const QEvent* event);
