#pragma once

#include "engine/piece.h"

// The sender of one network role. This base sends nothing; the server and client links
// override all five operations and build the wire messages. Calls come from the user-interface
// thread only.
class NetLink {
public:
    // Board 0's 200 cells.
    virtual void SendBoardMessage() {}
    // slot 0 current, 1 next, 2 ghost.
    virtual void SendPieceMessage(const Piece& piece, int slot) {
        (void)piece;
        (void)slot;
    }
    virtual void SendPenaltyMessage(int rows) { (void)rows; }
    // Argument order differs from the wire order (score, pieces, rows, level, speed).
    virtual void SendStatsMessage(int score, int rows, int pieces, int level, int speed) {
        (void)score;
        (void)rows;
        (void)pieces;
        (void)level;
        (void)speed;
    }
    // Arguments in wire order.
    virtual void SendSettingsMessage(int paused, int preview, int game_over, int lineup, int ghost,
                                     int penalty, int speedup, int start, int level_mode,
                                     int level_reset, int level_free, int level_rows,
                                     int level_start, int penalty_free, int speed_initial,
                                     int speed_final, int speed_pieces) {
        (void)paused, (void)preview, (void)game_over, (void)lineup, (void)ghost;
        (void)penalty, (void)speedup, (void)start, (void)level_mode, (void)level_reset;
        (void)level_free, (void)level_rows, (void)level_start, (void)penalty_free;
        (void)speed_initial, (void)speed_final, (void)speed_pieces;
    }
    virtual ~NetLink() = default;

    // The shared instance that sends nothing; the Game uses it wherever no link is set.
    static NetLink& Silent();
};

enum PieceSlot : int {
    kSlotCurrent = 0,
    kSlotNext = 1,
    kSlotGhost = 2,
};
