#pragma once

#include <cstdint>

#include "engine/piece.h"

// The game's linear congruential generator: state x 214013 + 2531011, value from bits 16..30.
// Every random choice of the rules draws from one instance, in a fixed order.
class PieceRandom {
public:
    explicit PieceRandom(uint32_t seed = 0) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    uint32_t State() const { return state_; }
    // The next value, 0..32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    uint32_t state_;
};

// A copy of the template of kind (value mod 7) with block BLOCK_COLOURS[value mod 6]: two
// draws, kind first.
Piece RandomPiece(PieceRandom& random);
