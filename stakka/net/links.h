#pragma once
// The server's and the client's NetLink: the five sends build the wire messages and pass them
// to the role's endpoint; the codec of a link decodes what that endpoint receives and applies
// each message to the game.

#include "engine/game.h"
#include "engine/net_link.h"
#include "net/message_codec.h"
#include "net/message_receiver.h"
#include "net/net_endpoint.h"

class EndpointLink : public NetLink, public MessageReceiver {
public:
    // Borrows both; they must outlive the link. Calls come from the user-interface thread.
    EndpointLink(Game& game, NetEndpoint& endpoint);

    // Each send goes out only while the endpoint's connected flag is 1; a failed send is
    // ignored (the peer's copy stays stale until the next message).
    void SendBoardMessage() override;
    void SendPieceMessage(const Piece& piece, int slot) override;
    void SendPenaltyMessage(int rows) override;
    void SendStatsMessage(const BoardStats& stats) override;
    void SendSettingsMessage(const SharedSettings& settings) override;

    void OnBoardMessage(const wire::BoardMessage& message) override;
    void OnPieceMessage(const wire::PieceMessage& message) override;
    void OnPenaltyMessage(const wire::PenaltyMessage& message) override;
    void OnStatsMessage(const wire::StatsMessage& message) override;
    void OnSettingsMessage(const wire::SettingsMessage& message) override;

    MessageCodec& Codec() { return codec; }

private:
    template <std::size_t N>
    void Send(const std::array<std::uint8_t, N>& bytes);

    Game& game;
    NetEndpoint& endpoint;
    MessageCodec codec{*this};
};
