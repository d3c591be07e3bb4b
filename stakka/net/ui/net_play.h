#pragma once
// Network play inside the window: owns the NetSession of the view's Game and hands the
// endpoint threads' notices to the user-interface thread (a queue of its own, woken through a
// pipe that a Qt socket notifier watches), so the game is only ever touched there; passes the
// session's news on to the status bar.

#include <QEvent>
#include <QObject>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/game.h"
#include "net/descriptor.h"
#include "net/net_events.h"
#include "net/net_session.h"

class QSocketNotifier;

class CNetPlay : public QObject, private NetEvents {
    Q_OBJECT

public:
    // The game must outlive this object; create it on the user-interface thread.
    explicit CNetPlay(Game& game, QObject* parent = nullptr);
    // Stops and joins the endpoint threads first; notices still queued are discarded with it.
    ~CNetPlay() override;

    // The "Start Server" and "Connect to Server" commands.
    void OnStartServer();
    void OnConnectServer();
    // The drain of a data notice (WM_NET_SERVER_DATA or WM_NET_CLIENT_DATA).
    void OnData(int message);

    NetSession& Session() { return *session_; }

signals:
    // A connection came or went: check marks and greyed items may have changed.
    void NetworkStateChanged();
    // Received messages were applied to the game.
    void DataApplied();
    // What the player is to be told in the status bar: a failed start or a lost peer; an
    // empty text ends an earlier notice (a peer has connected).
    void StatusNotice(const QString& text);

protected:
    // The user-interface thread's side of the hand-off: handles the oldest waiting notice.
    void customEvent(QEvent* event) override;

private:
    // One endpoint notice: a data message, or a connection state for a role.
    struct Notice {
        bool is_state = false;
        int first = 0;   // data: the message; state: connected
        int second = 0;  // state: role
    };

    void PostData(int message) override;
    void PostNetworkState(int connected, int role) override;
    void Post(const Notice& notice);
    // Hands the oldest waiting notice to the session; false when none waits.
    bool HandleOneNotice();
    // The wake-up pipe has bytes: every waiting notice, oldest first.
    void HandleWaitingNotices();
    // Passes on the session's news for the status bar, if there is any.
    void EmitStatusNotice();

    // Before the session, so that they outlive its endpoint threads.
    std::mutex notices_lock_;  // guards notices_
    std::deque<Notice> notices_;
    Pipe wake_;  // an endpoint thread writes a byte per notice; the UI thread reads them
    std::unique_ptr<QSocketNotifier> wake_notifier_;
    std::unique_ptr<NetSession> session_;
};
