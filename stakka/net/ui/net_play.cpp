#include "net/ui/net_play.h"

#include <QCoreApplication>

namespace {

// One endpoint notice as a Qt event: a data message, or a connection state for a role.
class NetNoticeEvent final : public QEvent {
public:
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    NetNoticeEvent(bool is_state, int first, int second)
        : QEvent(Type()), is_state(is_state), first(first), second(second) {}

    const bool is_state;
    const int first;   // data: the message; state: connected
    const int second;  // state: role
};

}  // namespace

CNetPlay::CNetPlay(Game& game, QObject* parent)
    : QObject(parent),
      session_(std::make_unique<NetSession>(game, static_cast<NetEvents&>(*this))) {
    NetNoticeEvent::Type();  // registered here, on the user-interface thread
}

CNetPlay::~CNetPlay() {
    session_.reset();
}

void CNetPlay::OnStartServer() {
    session_->StartServerCommand();
    emit NetworkStateChanged();
}

void CNetPlay::OnConnectServer() {
    session_->ConnectServerCommand();
    emit NetworkStateChanged();
}

void CNetPlay::OnData(int message) {
    session_->OnData(message);
    emit DataApplied();
}

bool CNetPlay::event(QEvent* event) {
    if (event->type() != NetNoticeEvent::Type()) {
        return QObject::event(event);
    }
    const auto* notice = static_cast<const NetNoticeEvent*>(event);
    if (notice->is_state) {
        session_->OnNetworkState(notice->first, notice->second);
        emit NetworkStateChanged();
    } else {
        OnData(notice->first);
    }
    return true;
}

// Both run on an endpoint thread: postEvent is the hand-off to the user-interface thread.
void CNetPlay::PostData(int message) {
    QCoreApplication::postEvent(this, new NetNoticeEvent(false, message, 0));
}

void CNetPlay::PostNetworkState(int connected, int role) {
    QCoreApplication::postEvent(this, new NetNoticeEvent(true, connected, role));
}
