#pragma once

#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/net_link.h"

// Records each send of a link as a short line ("board", "piece 0 kind 3", "penalty 2",
// "stats ...", "settings start 1 over 0 paused 0"), in order.
class RecordingLink : public NetLink {
public:
    void SendBoardMessage() override { sent.push_back("board"); }
    void SendPieceMessage(const Piece& piece, int slot) override {
        sent.push_back("piece " + std::to_string(slot));
        pieces.push_back(piece);
    }
    void SendPenaltyMessage(int rows) override {
        sent.push_back("penalty " + std::to_string(rows));
    }
    void SendStatsMessage(int score, int rows, int pieces_played, int level, int speed) override {
        sent.push_back("stats " + std::to_string(score) + " " + std::to_string(rows) + " " +
                       std::to_string(pieces_played) + " " + std::to_string(level) + " " +
                       std::to_string(speed));
    }
    void SendSettingsMessage(int paused, int preview, int game_over, int lineup, int ghost,
                             int penalty, int speedup, int start, int level_mode, int level_reset,
                             int level_free, int level_rows, int level_start, int penalty_free,
                             int speed_initial, int speed_final, int speed_pieces) override {
        sent.push_back("settings start " + std::to_string(start) + " over " +
                       std::to_string(game_over) + " paused " + std::to_string(paused));
        settings.push_back({paused, preview, game_over, lineup, ghost, penalty, speedup, start,
                            level_mode, level_reset, level_free, level_rows, level_start,
                            penalty_free, speed_initial, speed_final, speed_pieces});
    }

    std::vector<std::string> sent;
    std::vector<Piece> pieces;
    std::vector<SharedSettings> settings;
};
