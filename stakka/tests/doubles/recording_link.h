/*
 * Turns each send into one line of `sent`, and also copies pieces and settings whole into their
 * own vectors, so a test can check both the order of calls and the full contents.
 */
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
        // The line holds only the slot; the rest of the piece is read here, where the first
        // "piece" line in `sent` pairs with pieces[0].
        pieces.push_back(piece);
    }
    void SendPenaltyMessage(int rows) override {
        sent.push_back("penalty " + std::to_string(rows));
    }
    void SendStatsMessage(const BoardStats& stats) override {
        // The numbers follow in the order score, rows, pieces, level, speed, without labels.
        sent.push_back("stats " + std::to_string(stats.score) + " " + std::to_string(stats.rows) +
                       " " + std::to_string(stats.pieces) + " " + std::to_string(stats.level) +
                       " " + std::to_string(stats.speed));
    }
    void SendSettingsMessage(const SharedSettings& shared) override {
        sent.push_back("settings start " + std::to_string(shared.start) + " over " +
                       std::to_string(shared.game_over) + " paused " +
                       std::to_string(shared.paused));
        settings.push_back(shared);
    }

    std::vector<std::string> sent;
    std::vector<Piece> pieces;
    std::vector<SharedSettings> settings;
};
