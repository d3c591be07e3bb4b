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
    void SendStatsMessage(const BoardStats& stats) override { peer_.ReceiveStats(stats); }
    void SendSettingsMessage(const SharedSettings& settings) override {
        peer_.ReceiveSettings(settings);
    }

private:
    Game& source_;
    Game& peer_;
};
