/*
 * Builds the seven piece templates from small text drawings, once, and hands out a read-only table
 * of them. Each drawing becomes a frame that is turned three times, and every rotation is stored
 * with its own shift applied. Callers copy an entry before they recolour or move it.
 */
#include "engine/piece_templates.h"

namespace {

struct Shift {
    int sx;
    int sy;
};

constexpr Shift kNone[kRotations] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
// Keeps the centre cell (1, 1) of T and L in place: the first turn carries it to (1, 2), and the
// shift (0, -1) brings it back.
constexpr Shift kTL[kRotations] = {{0, 0}, {0, -1}, {-1, -1}, {-1, 0}};
// Does the same for J around (2, 1), which the first turn carries to (1, 1).
constexpr Shift kJ[kRotations] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};

struct ShapeTable {
    const char* rows[kPieceFrame];
    const Shift* shifts;
};

// The index is the kind number used by random draws and received piece messages, so the order must
// not change.
const ShapeTable kShapes[kPieceKinds] = {
    {{"....", "###.", ".#..", "...."}, kTL},    // T
    {{"....", "####", "....", "...."}, kNone},  // I
    {{"....", ".##.", ".##.", "...."}, kNone},  // O
    {{".#..", ".#..", ".##.", "...."}, kTL},    // L
    {{"..#.", "..#.", ".##.", "...."}, kJ},     // J
    {{".#..", ".##.", "..#.", "...."}, kNone},  // S
    {{"..#.", ".##.", ".#..", "...."}, kNone},  // Z
};

using Frame = std::array<std::array<bool, kPieceFrame>, kPieceFrame>;  // [dx][dy]

// A quarter turn counterclockwise as drawn: new (dx, dy) = old (3 - dy, dx).
Frame Turn(const Frame& old) {
    Frame turned{};
    for (int dx = 0; dx < kPieceFrame; ++dx) {
        for (int dy = 0; dy < kPieceFrame; ++dy) {
            // The T's left cell (0, 1) lands on (1, 3), since old (3 - 3, 1) is filled.
            turned[dx][dy] = old[kPieceFrame - 1 - dy][dx];
        }
    }
    return turned;
}

// Each rotation is the unshifted turn chain moved by its own shift, so shifts never add up;
// cells pushed out of the frame are dropped.
Piece Build(const ShapeTable& shape, int kind) {
    Piece piece;
    piece.kind = kind;
    piece.column = kSpawnColumn;
    piece.row = kSpawnRow;
    Frame frame{};
    for (int dy = 0; dy < kPieceFrame; ++dy) {
        for (int dx = 0; dx < kPieceFrame; ++dx) {
            // The drawing is indexed row first, the frame column first.
            frame[dx][dy] = shape.rows[dy][dx] == '#';
        }
    }
    for (int rotation = 0; rotation < kRotations; ++rotation) {
        const Shift shift = shape.shifts[rotation];
        for (int dx = 0; dx < kPieceFrame; ++dx) {
            for (int dy = 0; dy < kPieceFrame; ++dy) {
                const int nx = dx + shift.sx;
                const int ny = dy + shift.sy;
                if (frame[dx][dy] && nx >= 0 && nx < kPieceFrame && ny >= 0 && ny < kPieceFrame) {
                    piece.cells[rotation * kPieceFrame * kPieceFrame + nx * kPieceFrame + ny] = 1;
                }
            }
        }
        frame = Turn(frame);
    }
    return piece;
}

std::array<Piece, kPieceKinds> BuildAll() {
    std::array<Piece, kPieceKinds> all{};
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        all[kind] = Build(kShapes[kind], kind);
    }
    return all;
}

}  // namespace

const std::array<Piece, kPieceKinds>& PieceTemplates() {
    static const std::array<Piece, kPieceKinds> templates = BuildAll();
    return templates;
}
