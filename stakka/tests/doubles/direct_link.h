#pragma once

#include "engine/game.h"
#include "engine/net_link.h"

// Hands every send of `source` straight to the receive effects of `peer`, as a perfect
// connection would, so two headless games can play each other.
class DirectLink : public NetLink {
public:
    DirectLink(Game& source, Game& peer) : source_(source), peer_(peer) {}

    void SendBoardMessage() override { peer_.ReceiveBoard(source_.boards[0].cells); }
    void SendPieceMessage(const Piece& piece, int slot) override {
        peer_.ReceivePiece(slot, piece.kind, piece.rotation, piece.block, piece.column, piece.row);
    }
    void SendPenaltyMessage(int rows) override { peer_.ReceivePenalty(rows); }
    void SendStatsMessage(int score, int rows, int pieces, int level, int speed) override {
        peer_.ReceiveStats(score, pieces, rows, level, speed);
    }
    void SendSettingsMessage(int paused, int preview, int game_over, int lineup, int ghost,
                             int penalty, int speedup, int start, int level_mode, int level_reset,
                             int level_free, int level_rows, int level_start, int penalty_free,
                             int speed_initial, int speed_final, int speed_pieces) override {
        peer_.ReceiveSettings({paused, preview, game_over, lineup, ghost, penalty, speedup, start,
                               level_mode, level_reset, level_free, level_rows, level_start,
                               penalty_free, speed_initial, speed_final, speed_pieces});
    }

private:
    Game& source_;
    Game& peer_;
};
