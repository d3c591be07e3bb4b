#pragma once

#include <array>
#include <cstdint>

inline constexpr int kPieceFrame = 4;  // a piece lives in a 4 x 4 frame
inline constexpr int kRotations = 4;
inline constexpr int kPieceCellWords = kRotations * kPieceFrame * kPieceFrame;
inline constexpr int kPieceKinds = 7;

// A falling shape: 69 signed words, also the content of a piece message. Word
// rotation x 16 + dx x 4 + dy of `cells` is nonzero when (dx, dy) of that rotation is filled;
// such a cell covers board cell (column + dx, row + dy).
struct Piece {
    std::array<int32_t, kPieceCellWords> cells{};
    int32_t rotation = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t block = 0;
    int32_t kind = 0;

    // Each move changes only its own field.
    void Rotate();
    void MoveDown() { ++row; }
    void MoveUp() { --row; }
    void MoveLeft() { --column; }
    void MoveRight() { ++column; }

    // Whether (dx, dy) of the current rotation is filled; dx, dy outside 0..3 are empty and
    // a rotation outside 0..3 reads as rotation mod 4, so a stray value never indexes outside.
    bool IsFilled(int dx, int dy) const;
    bool IsFilled(int rotation_state, int dx, int dy) const;

    friend bool operator==(const Piece&, const Piece&) = default;
};

static_assert(sizeof(Piece) == 69 * sizeof(int32_t), "a piece is 69 words");

// The rotation taken mod 4 into 0..3, also for negative values.
constexpr int NormalRotation(int32_t rotation) {
    return static_cast<int>(rotation & 3);
}
