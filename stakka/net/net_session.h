#pragma once
// Network play of one Game: the server and client endpoints, the four links the game sends
// and decodes through, and the "Start Server" and "Connect to Server" commands. Everything
// here runs on the user-interface thread; the endpoint threads only reach `events`, whose
// notices the user-interface side hands back to OnData and OnNetworkState.

#include <array>
#include <optional>
#include <string>

#include "engine/game.h"
#include "net/links.h"
#include "net/net_endpoint.h"
#include "net/net_events.h"

class NetSession {
public:
    // Installs the links in the game. Both game and events must outlive the session.
    NetSession(Game& game, NetEvents& events);
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;
    // Stops and joins both endpoint threads, then gives the game back its silent links.
    ~NetSession();

    // "Start Server": toggles server_on; listens on server_port and starts the thread, or
    // stops it. A failed start clears the check mark again and leaves a notice.
    void StartServerCommand();
    // "Connect to Server": toggles client_on; connects to client_address:client_port and
    // starts the thread, or stops it. A failed connect clears the check mark again and leaves
    // a notice.
    void ConnectServerCommand();

    // A data notice (WM_NET_SERVER_DATA or WM_NET_CLIENT_DATA): drains that endpoint into its
    // codec, applying every complete message. Other values are ignored.
    void OnData(int message);
    // A state notice of an endpoint thread: the game's SetNetworkState; a client connection
    // that ended also stops its endpoint. A peer that goes while its role is still switched
    // on leaves a notice.
    void OnNetworkState(int connected, int role);

    // What the player is to be told since the last call, for the status bar: a failed start
    // or a lost peer; an empty text when an earlier notice is over (a command was chosen or
    // a peer has connected); nothing when there is no news.
    std::optional<std::string> TakeNotice();

    NetEndpoint& Server() { return server; }
    NetEndpoint& Client() { return client; }

private:
    Game& game;
    NetEndpoint server;
    NetEndpoint client;
    EndpointLink server_send{game, server};
    EndpointLink server_receive{game, server};
    EndpointLink client_send{game, client};
    EndpointLink client_receive{game, client};
    // Per role (net_role order): a peer is connected.
    std::array<bool, 2> peer_connected{};
    std::optional<std::string> notice;
};
