/*
 * Pins the shapes of the pieces, the memory layout of Piece, its turns and moves, and the
 * generator that picks pieces. FilledCells turns a piece's answers from IsFilled into a set of
 * (dx, dy) pairs, which the tests hold against kTable, a second copy of the shapes. Tests that
 * turn or move a piece work on a copy, so the shared templates stay as they are. The random tests
 * run the bare formula or a second generator in step with the one under test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/piece.h"
#include "engine/piece_random.h"
#include "engine/piece_templates.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// The shape table as published, (dx, dy) per kind and rotation.
const Cells kTable[kPieceKinds][kRotations] = {
    {{{0, 1}, {1, 1}, {2, 1}, {1, 2}},
     {{1, 0}, {1, 1}, {2, 1}, {1, 2}},
     {{1, 0}, {0, 1}, {1, 1}, {2, 1}},
     {{1, 0}, {0, 1}, {1, 1}, {1, 2}}},
    {{{0, 1}, {1, 1}, {2, 1}, {3, 1}},
     {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
     {{0, 2}, {1, 2}, {2, 2}, {3, 2}},
     {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
    {{{1, 1}, {2, 1}, {1, 2}, {2, 2}},
     {{1, 1}, {2, 1}, {1, 2}, {2, 2}},
     {{1, 1}, {2, 1}, {1, 2}, {2, 2}},
     {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
    {{{1, 0}, {1, 1}, {1, 2}, {2, 2}},
     {{2, 0}, {0, 1}, {1, 1}, {2, 1}},
     {{0, 0}, {1, 0}, {1, 1}, {1, 2}},
     {{0, 1}, {1, 1}, {2, 1}, {0, 2}}},
    {{{2, 0}, {2, 1}, {1, 2}, {2, 2}},
     {{1, 1}, {2, 1}, {3, 1}, {3, 2}},
     {{2, 0}, {3, 0}, {2, 1}, {2, 2}},
     {{1, 0}, {1, 1}, {2, 1}, {3, 1}}},
    {{{1, 0}, {1, 1}, {2, 1}, {2, 2}},
     {{1, 1}, {2, 1}, {0, 2}, {1, 2}},
     {{1, 1}, {1, 2}, {2, 2}, {2, 3}},
     {{2, 1}, {3, 1}, {1, 2}, {2, 2}}},
    {{{2, 0}, {1, 1}, {2, 1}, {1, 2}},
     {{0, 1}, {1, 1}, {1, 2}, {2, 2}},
     {{2, 1}, {1, 2}, {2, 2}, {1, 3}},
     {{1, 1}, {2, 1}, {2, 2}, {3, 2}}},
};

// Collecting into a set makes the comparison with kTable independent of the order in which cells
// are listed there.
Cells FilledCells(const Piece& piece, int rotation) {
    Cells cells;
    for (int dx = 0; dx < kPieceFrame; ++dx) {
        for (int dy = 0; dy < kPieceFrame; ++dy) {
            if (piece.IsFilled(rotation, dx, dy)) {
                cells.insert({dx, dy});
            }
        }
    }
    return cells;
}

TEST(PieceTemplates, MatchTheShapeTableInEveryRotation) {
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        for (int rotation = 0; rotation < kRotations; ++rotation) {
            EXPECT_EQ(FilledCells(PieceTemplates()[kind], rotation), kTable[kind][rotation])
                << "kind " << kind << " rotation " << rotation;
        }
    }
}

TEST(PieceTemplates, StartAboveTheWellWithWordsOfOne) {
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        const Piece& piece = PieceTemplates()[kind];
        EXPECT_EQ(piece.kind, kind);
        EXPECT_EQ(piece.rotation, 0);
        EXPECT_EQ(piece.column, 4);
        // A frame of four rows at row -4 covers rows -4 to -1, so the whole piece waits above row
        // 0.
        EXPECT_EQ(piece.row, -4);
        int filled = 0;
        for (int32_t word : piece.cells) {
            EXPECT_TRUE(word == 0 || word == 1);
            filled += word;
        }
        // Four rotations of four cells make 16. The check for 0 or 1 in the loop makes the sum a
        // true count, as a word of 2 would otherwise pass for two cells.
        EXPECT_EQ(filled, 16);
    }
}

// Four rotations of 16 cells take words 0 to 63, and the five single fields take words 64 to 68.
// Adding or reordering a field in Piece shifts these offsets.
TEST(Piece, LayoutIsSixtyNineWordsInWireOrder) {
    EXPECT_EQ(offsetof(Piece, cells), 0u);
    EXPECT_EQ(offsetof(Piece, rotation), 64 * sizeof(int32_t));
    EXPECT_EQ(offsetof(Piece, column), 65 * sizeof(int32_t));
    EXPECT_EQ(offsetof(Piece, row), 66 * sizeof(int32_t));
    EXPECT_EQ(offsetof(Piece, block), 67 * sizeof(int32_t));
    EXPECT_EQ(offsetof(Piece, kind), 68 * sizeof(int32_t));
    // Word rotation x 16 + dx x 4 + dy: the vertical I of rotation 1 sits in column dx = 1.
    const Piece& bar = PieceTemplates()[kKindI];
    for (int dy = 0; dy < 4; ++dy) {
        // The index runs from 20 to 23 here.
        EXPECT_EQ(bar.cells[16 + 4 + dy], 1);
    }
}

TEST(Piece, FourTurnsReturnToTheStartAndMovesChangeOneField) {
    Piece t = PieceTemplates()[kKindT];
    const Piece start = t;
    for (int turn = 1; turn <= 4; ++turn) {
        t.Rotate();
        EXPECT_EQ(t.rotation, turn % 4);
    }
    EXPECT_EQ(t, start);
    t.MoveLeft();
    t.MoveDown();
    EXPECT_EQ(t.column, 3);
    EXPECT_EQ(t.row, -3);
    t.MoveRight();
    t.MoveUp();
    EXPECT_EQ(t, start);
}

TEST(Piece, StrayRotationReadsAsItsResidueAndNeverIndexesOutside) {
    Piece s = PieceTemplates()[kKindS];
    // The low two bits decide the rotation: -1 reads as 3, 4 as 0, 5 as 1, -7 as 1 and 1 << 30 as
    // 0.
    for (int32_t stray : {-1, 4, 5, -7, 1 << 30}) {
        s.rotation = stray;
        EXPECT_EQ(FilledCells(s, s.rotation), kTable[kKindS][stray & 3]) << stray;
        s.Rotate();
        // A turn leaves a rotation from 0 to 3 even after a stray one: -1 reads as 3, so the next
        // is 0.
        EXPECT_EQ(s.rotation, ((stray & 3) + 1) % 4);
    }
    EXPECT_FALSE(s.IsFilled(-1, 0));
    EXPECT_FALSE(s.IsFilled(0, 4));
}

TEST(PieceRandom, FollowsTheLinearCongruentialFormula) {
    PieceRandom random(1);
    uint32_t state = 1;
    for (int i = 0; i < 100; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the formula needs. From state 1 the first
        // step gives 2745024, and its bits 16 to 30 are 41.
        state = state * 214013u + 2531011u;
        EXPECT_EQ(random.Next(), static_cast<int>((state >> 16) & 0x7FFF));
    }
    // Seeded with 0, the first values are well known for this generator.
    PieceRandom zero(0);
    EXPECT_EQ(zero.Next(), 38);
    EXPECT_EQ(zero.Next(), 7719);
}

TEST(PieceRandom, RandomPieceDrawsKindThenColour) {
    PieceRandom random(777);
    PieceRandom mirror(777);
    for (int i = 0; i < 50; ++i) {
        const Piece piece = RandomPiece(random);
        // The two draws stand in separate statements because their order matters: a swapped or
        // extra draw in RandomPiece would put the two generators out of step.
        const int kind_value = mirror.Next();
        const int block_value = mirror.Next();
        EXPECT_EQ(piece.kind, kind_value % 7);
        EXPECT_EQ(piece.block, BLOCK_COLOURS[block_value % 6]);
        EXPECT_EQ(FilledCells(piece, 0), kTable[piece.kind][0]);
        EXPECT_EQ(piece.row, -4);
    }
}

}  // namespace
