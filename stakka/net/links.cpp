/*
 * Joins the game to a network endpoint in both directions: the sends encode game data into wire
 * messages for the endpoint, and the handlers pass decoded fields to the game's Receive methods.
 */
#include "net/links.h"

static_assert(wire::kBoardCells == kBoardCells, "a board message carries every cell");

EndpointLink::EndpointLink(Game& game, NetEndpoint& endpoint) : game(game), endpoint(endpoint) {}

template <std::size_t N>
void EndpointLink::Send(const std::array<std::uint8_t, N>& bytes) {
    // Without a connection the message is dropped here, not queued, so a peer that connects later
    // gets no old messages.
    if (endpoint.Connected()) {
        endpoint.SendBytes(bytes.data(), static_cast<int>(bytes.size()));
    }
}

void EndpointLink::SendBoardMessage() {
    wire::BoardMessage message;
    // Always board 0: no other board's cells go out through this link.
    message.cells = game.boards[0].cells;
    Send(wire::Encode(message));
}

void EndpointLink::SendPieceMessage(const Piece& piece, int slot) {
    // The braces fill the message by position, slot first and then the piece's own fields.
    Send(wire::Encode(wire::PieceMessage{slot, piece.kind, piece.rotation, piece.block,
                                         piece.column, piece.row}));
}

void EndpointLink::SendPenaltyMessage(int rows) {
    Send(wire::Encode(wire::PenaltyMessage{rows}));
}

void EndpointLink::SendStatsMessage(const BoardStats& stats) {
    Send(wire::Encode(stats));
}

void EndpointLink::SendSettingsMessage(const SharedSettings& settings) {
    Send(wire::Encode(settings));
}

void EndpointLink::OnBoardMessage(const wire::BoardMessage& message) {
    game.ReceiveBoard(message.cells);
}

void EndpointLink::OnPieceMessage(const wire::PieceMessage& m) {
    game.ReceivePiece(m.slot, m.kind, m.rotation, m.block, m.column, m.row);
}

void EndpointLink::OnPenaltyMessage(const wire::PenaltyMessage& message) {
    game.ReceivePenalty(message.rows);
}

void EndpointLink::OnStatsMessage(const wire::StatsMessage& m) {
    game.ReceiveStats(m);
}

void EndpointLink::OnSettingsMessage(const wire::SettingsMessage& m) {
    game.ReceiveSettings(m);
}
