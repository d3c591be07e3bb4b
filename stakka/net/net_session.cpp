/*
 * Joins a Game to its server and client endpoints. A command flips a role's switch, then starts or
 * stops that endpoint. Notices from the endpoint threads come back through OnData, which decodes
 * waiting bytes, and OnNetworkState, which settles the switches and the status text. That text
 * waits in notice until TakeNotice collects it, and newer text replaces older.
 */
#include "net/net_session.h"

#include <system_error>
#include <utility>

namespace {

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

}  // namespace

NetSession::NetSession(Game& game, NetEvents& events)
    : game(game), server(EndpointRole::kServer, events), client(EndpointRole::kClient, events) {
    game.SetLink(kServerSendLink, &server_send);
    game.SetLink(kServerReceiveLink, &server_receive);
    game.SetLink(kClientSendLink, &client_send);
    game.SetLink(kClientReceiveLink, &client_receive);
}

// The links are members of this object while the game lives on, so the game must let go of their
// addresses before they are destroyed.
NetSession::~NetSession() {
    server.Join();
    client.Join();
    for (const LinkSlot slot :
         {kServerSendLink, kServerReceiveLink, kClientSendLink, kClientReceiveLink}) {
        game.SetLink(slot, nullptr);
    }
}

void NetSession::StartServerCommand() {
    notice = "";  // the news of an earlier start or peer is over
    // The switch flips before the attempt, so a start that fails has to set it back to 0.
    game.server_on = game.server_on != 0 ? 0 : 1;
    if (game.server_on == 0) {
        server.Stop();
    } else if (const int port = game.settings.server_port; server.StartListening(port) != 0) {
        server.StartThread(WM_NET_SERVER_DATA);
    } else {
        game.server_on = 0;
        notice = "Could not start the server on port " + std::to_string(port) + ": " +
                 ErrorText(server.LastError());
    }
}

void NetSession::ConnectServerCommand() {
    notice = "";
    game.client_on = game.client_on != 0 ? 0 : 1;
    const GameSettings& settings = game.settings;
    if (game.client_on == 0) {
        client.Stop();
    } else if (client.Connect(settings.client_address, settings.client_port) != 0) {
        client.StartThread(WM_NET_CLIENT_DATA);
    } else {
        game.client_on = 0;
        notice = "Could not connect to " + settings.client_address + " port " +
                 std::to_string(settings.client_port) + ": " + ErrorText(client.LastError());
    }
}

void NetSession::OnData(int message) {
    if (message == WM_NET_SERVER_DATA) {
        server.Drain(server_receive.Codec());
    } else if (message == WM_NET_CLIENT_DATA) {
        client.Drain(client_receive.Codec());
    }
}

// The saved peer flag tells a lost peer from a connection that ended with no peer on record. An
// end of a role the user has switched off leaves no text.
void NetSession::OnNetworkState(int connected, int role) {
    const bool is_client = role == static_cast<int>(EndpointRole::kClient);
    const bool client_ended = connected == 0 && is_client;
    if (client_ended && client.Running()) {
        // The last word of a thread that ended before the user connected again: it must not
        // clear the new connection's check mark or stop it.
        return;
    }
    const bool role_on = (is_client ? game.client_on : game.server_on) != 0;
    bool& had_peer = peer_connected[is_client ? 1 : 0];
    if (connected != 0) {
        had_peer = true;
        // The exchange stands first so that the flag is cleared even when the role is off;
        // otherwise a stale true would make a later end look like a lost peer.
        notice = "";
    } else if (std::exchange(had_peer, false) && role_on) {
        notice = "The other player has left the network game";
    } else if (client_ended && role_on) {
        notice = "The connection to the server has ended";
    }
    game.SetNetworkState(connected, role);
    if (client_ended) {
        client.Stop();
    }
}

std::optional<std::string> NetSession::TakeNotice() {
    return std::exchange(notice, std::nullopt);
}
