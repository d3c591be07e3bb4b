#include "net/net_session.h"

NetSession::NetSession(Game& game, NetEvents& events)
    : game(game), server(EndpointRole::kServer, events), client(EndpointRole::kClient, events) {
    game.SetLink(kServerSendLink, &server_send);
    game.SetLink(kServerReceiveLink, &server_receive);
    game.SetLink(kClientSendLink, &client_send);
    game.SetLink(kClientReceiveLink, &client_receive);
}

NetSession::~NetSession() {
    server.Join();
    client.Join();
    for (const LinkSlot slot :
         {kServerSendLink, kServerReceiveLink, kClientSendLink, kClientReceiveLink}) {
        game.SetLink(slot, nullptr);
    }
}

void NetSession::StartServerCommand() {
    game.server_on = game.server_on != 0 ? 0 : 1;
    if (game.server_on == 0) {
        server.Stop();
    } else if (server.StartListening(game.settings.server_port) != 0) {
        server.StartThread(WM_NET_SERVER_DATA);
    }
}

void NetSession::ConnectServerCommand() {
    game.client_on = game.client_on != 0 ? 0 : 1;
    if (game.client_on == 0) {
        client.Stop();
    } else if (client.Connect(game.settings.client_address, game.settings.client_port) != 0) {
        client.StartThread(WM_NET_CLIENT_DATA);
    }
}

void NetSession::OnData(int message) {
    if (message == WM_NET_SERVER_DATA) {
        server.Drain(server_receive.Codec());
    } else if (message == WM_NET_CLIENT_DATA) {
        client.Drain(client_receive.Codec());
    }
}

void NetSession::OnNetworkState(int connected, int role) {
    const bool client_ended = connected == 0 && role == static_cast<int>(EndpointRole::kClient);
    if (client_ended && client.Running()) {
        // The last word of a thread that ended before the user connected again: it must not
        // clear the new connection's check mark or stop it.
        return;
    }
    game.SetNetworkState(connected, role);
    if (client_ended) {
        client.Stop();
    }
}
