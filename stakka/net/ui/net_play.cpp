#include "net/ui/net_play.h"

#include <QCoreApplication>

namespace {

QEvent::Type WakeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

CNetPlay::CNetPlay(Game& game, QObject* parent)
    : QObject(parent),
      session_(std::make_unique<NetSession>(game, static_cast<NetEvents&>(*this))) {
    WakeEventType();  // registered here, on the user-interface thread
}

CNetPlay::~CNetPlay() {
    session_.reset();
}

void CNetPlay::OnStartServer() {
    session_->StartServerCommand();
    emit NetworkStateChanged();
    EmitStatusNotice();
}

void CNetPlay::OnConnectServer() {
    session_->ConnectServerCommand();
    emit NetworkStateChanged();
    EmitStatusNotice();
}

void CNetPlay::EmitStatusNotice() {
    if (const auto text = session_->TakeNotice()) {
        emit StatusNotice(QString::fromStdString(*text));
    }
}

void CNetPlay::OnData(int message) {
    session_->OnData(message);
    emit DataApplied();
}

// Every custom event of this object is a wake-up for one notice; the events carry nothing, so
// one posted by anybody else only has a notice handled a little early.
void CNetPlay::customEvent(QEvent* event) {
    (void)event;
    Notice notice;
    {
        std::lock_guard guard(notices_lock_);
        if (notices_.empty()) {
            return;
        }
        notice = notices_.front();
        notices_.pop_front();
    }
    if (notice.is_state) {
        session_->OnNetworkState(notice.first, notice.second);
        emit NetworkStateChanged();
        EmitStatusNotice();
    } else {
        OnData(notice.first);
    }
}

// Runs on an endpoint thread. The notice waits in a queue of ours and the posted event only
// wakes the user-interface thread: the lock of that queue orders the hand-off in plain C++,
// where ThreadSanitizer sees it (Qt's own lock inside postEvent it cannot see).
void CNetPlay::Post(const Notice& notice) {
    auto* wake = new QEvent(WakeEventType());
    {
        std::lock_guard guard(notices_lock_);
        notices_.push_back(notice);
    }
    QCoreApplication::postEvent(this, wake);
}

void CNetPlay::PostData(int message) {
    Post({false, message, 0});
}

void CNetPlay::PostNetworkState(int connected, int role) {
    Post({true, connected, role});
}
