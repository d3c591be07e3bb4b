#include "net/ui/net_play.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

namespace {

QEvent::Type WakeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

CNetPlay::CNetPlay(Game& game, QObject* parent)
    : QObject(parent),
      wake_(MakeNonBlockingPipe()),
      session_(std::make_unique<NetSession>(game, static_cast<NetEvents&>(*this))) {
    WakeEventType();  // registered here, on the user-interface thread
    if (wake_.read_end.IsOpen()) {
        wake_notifier_ =
            std::make_unique<QSocketNotifier>(wake_.read_end.Get(), QSocketNotifier::Read);
        connect(wake_notifier_.get(), &QSocketNotifier::activated, this,
                &CNetPlay::HandleWaitingNotices);
    }
}

CNetPlay::~CNetPlay() {
    session_.reset();  // joins the endpoint threads before the wake-up pipe goes
    wake_notifier_.reset();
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

// Every custom event of this object is a wake-up for one notice (used only where the wake-up
// pipe could not be made); the events carry nothing, so one posted by anybody else only has a
// notice handled a little early.
void CNetPlay::customEvent(QEvent* event) {
    (void)event;
    HandleOneNotice();
}

bool CNetPlay::HandleOneNotice() {
    Notice notice;
    {
        std::lock_guard guard(notices_lock_);
        if (notices_.empty()) {
            return false;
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
    return true;
}

// The pipe is emptied before the queue is read, so a notice queued meanwhile finds a fresh
// byte waiting and is handled on the next wake-up at the latest.
void CNetPlay::HandleWaitingNotices() {
    char bytes[64];
    while (::read(wake_.read_end.Get(), bytes, sizeof bytes) > 0) {
    }
    while (HandleOneNotice()) {
    }
}

// Runs on an endpoint thread. The notice waits in a queue of ours and a byte in the pipe only
// wakes the user-interface thread: the queue's lock orders the hand-off in plain C++, where
// ThreadSanitizer sees it (Qt's own lock inside postEvent it cannot see, so two endpoint
// threads posting at once would look like a race on Qt's event list).
void CNetPlay::Post(const Notice& notice) {
    {
        std::lock_guard guard(notices_lock_);
        notices_.push_back(notice);
    }
    if (!wake_.write_end.IsOpen()) {
        QCoreApplication::postEvent(this, new QEvent(WakeEventType()));
        return;
    }
    const char byte = 1;
    // A full pipe already holds a wake-up.
    (void)!::write(wake_.write_end.Get(), &byte, 1);
}

void CNetPlay::PostData(int message) {
    Post({false, message, 0});
}

void CNetPlay::PostNetworkState(int connected, int role) {
    Post({true, connected, role});
}
