#pragma once
// What an endpoint thread tells the user-interface side. Both calls run on the endpoint's own
// thread, so an implementation only queues them (a Qt queued event, a test's queue) and acts
// on them on the user-interface thread.

// The role numbers match the game's net_role: 0 server, 1 client.
enum class EndpointRole : int {
    kServer = 0,
    kClient = 1,
};

// User messages posted when bytes arrive: server 1124, client 1125.
inline constexpr int WM_NET_SERVER_DATA = 1024 + 100;
inline constexpr int WM_NET_CLIENT_DATA = 1024 + 101;

class NetEvents {
public:
    virtual ~NetEvents() = default;
    // Bytes wait in the endpoint's buffer; message is the endpoint's notify_message.
    virtual void PostData(int message) = 0;
    // The game's SetNetworkState(connected, role), to be run on the user-interface thread.
    virtual void PostNetworkState(int connected, int role) = 0;
};
