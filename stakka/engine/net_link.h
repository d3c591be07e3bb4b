#pragma once

#include "engine/board_stats.h"
#include "engine/piece.h"
#include "engine/shared_settings.h"

// The sender of one network role. This base sends nothing; the server and client links
// override all five operations and build the wire messages. Calls come from the user-interface
// thread only.
class NetLink {
public:
    // Board 0's 200 cells.
    virtual void SendBoardMessage() {}
    // slot: a PieceSlot.
    virtual void SendPieceMessage(const Piece& piece, int slot) {
        (void)piece;
        (void)slot;
    }
    virtual void SendPenaltyMessage(int rows) { (void)rows; }
    // Board 0's figures.
    virtual void SendStatsMessage(const BoardStats& stats) { (void)stats; }
    virtual void SendSettingsMessage(const SharedSettings& settings) { (void)settings; }
    virtual ~NetLink() = default;

    // The shared instance that sends nothing; the Game uses it wherever no link is set.
    static NetLink& Silent();
};

enum PieceSlot : int {
    kSlotCurrent = 0,
    kSlotNext = 1,
    kSlotGhost = 2,
};
