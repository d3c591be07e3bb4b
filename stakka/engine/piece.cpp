/*
 * Turns a piece by changing its rotation number alone and looks up filled cells in the stored
 * frames.
 */
#include "engine/piece.h"

void Piece::Rotate() {
    rotation = (NormalRotation(rotation) + 1) % kRotations;
}

bool Piece::IsFilled(int rotation_state, int dx, int dy) const {
    if (dx < 0 || dx >= kPieceFrame || dy < 0 || dy >= kPieceFrame) {
        return false;
    }
    // Rotation 5 at (2, 1) reads word 1 x 16 + 2 x 4 + 1 = 25.
    const int index =
        NormalRotation(rotation_state) * kPieceFrame * kPieceFrame + dx * kPieceFrame + dy;
    return cells[index] != 0;
}

bool Piece::IsFilled(int dx, int dy) const {
    return IsFilled(rotation, dx, dy);
}
