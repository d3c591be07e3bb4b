#pragma once
// Network play inside the window: owns the NetSession of the view's Game and turns the
// endpoint threads' notices into queued Qt events, so the game is only ever touched on the
// user-interface thread.

#include <QEvent>
#include <QObject>
#include <memory>

#include "engine/game.h"
#include "net/net_events.h"
#include "net/net_session.h"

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

protected:
    bool event(QEvent* event) override;

private:
    void PostData(int message) override;
    void PostNetworkState(int connected, int role) override;

    std::unique_ptr<NetSession> session_;
};
