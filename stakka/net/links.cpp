#include "net/links.h"

static_assert(wire::kBoardCells == kBoardCells, "a board message carries every cell");

EndpointLink::EndpointLink(Game& game, NetEndpoint& endpoint) : game(game), endpoint(endpoint) {}

template <std::size_t N>
void EndpointLink::Send(const std::array<std::uint8_t, N>& bytes) {
    if (endpoint.Connected()) {
        endpoint.SendBytes(bytes.data(), static_cast<int>(bytes.size()));
    }
}

void EndpointLink::SendBoardMessage() {
    wire::BoardMessage message;
    message.cells = game.boards[0].cells;
    Send(wire::Encode(message));
}

void EndpointLink::SendPieceMessage(const Piece& piece, int slot) {
    Send(wire::Encode(wire::PieceMessage{slot, piece.kind, piece.rotation, piece.block,
                                         piece.column, piece.row}));
}

void EndpointLink::SendPenaltyMessage(int rows) {
    Send(wire::Encode(wire::PenaltyMessage{rows}));
}

void EndpointLink::SendStatsMessage(int score, int rows, int pieces, int level, int speed) {
    Send(wire::Encode(wire::StatsMessage{score, pieces, rows, level, speed}));
}

void EndpointLink::SendSettingsMessage(int paused, int preview, int game_over, int lineup,
                                       int ghost, int penalty, int speedup, int start,
                                       int level_mode, int level_reset, int level_free,
                                       int level_rows, int level_start, int penalty_free,
                                       int speed_initial, int speed_final, int speed_pieces) {
    Send(wire::Encode(wire::SettingsMessage{paused, preview, game_over, lineup, ghost, penalty,
                                            speedup, start, level_mode, level_reset, level_free,
                                            level_rows, level_start, penalty_free, speed_initial,
                                            speed_final, speed_pieces}));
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
    game.ReceiveStats(m.score, m.pieces, m.rows, m.level, m.speed);
    // The figures are part of the board's cached picture: a stats message that arrives in a
    // later read than its board message would otherwise stay undrawn.
    game.boards[1].dirty = 1;
}

void EndpointLink::OnSettingsMessage(const wire::SettingsMessage& m) {
    game.ReceiveSettings(m);
}
