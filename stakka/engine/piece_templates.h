#pragma once

#include <array>

#include "engine/piece.h"

enum PieceKind : int {
    kKindT = 0,
    kKindI = 1,
    kKindO = 2,
    kKindL = 3,
    kKindJ = 4,
    kKindS = 5,
    kKindZ = 6,
};

inline constexpr int kSpawnColumn = 4;
inline constexpr int kSpawnRow = -4;  // the whole frame starts above the well

// The seven shapes indexed by kind, each at rotation 0, column 4, row -4, block 0. Built once
// on first use and never changed.
const std::array<Piece, kPieceKinds>& PieceTemplates();

constexpr bool IsValidKind(int kind) {
    return kind >= 0 && kind < kPieceKinds;
}
