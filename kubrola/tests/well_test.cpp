/*
 * Checks the rules of a falling-piece well: where each kind of piece spawns, how it steps, slides,
 * turns and lands, and how full rows pass from the landed cubes to the clearing effect. Each test
 * builds its own Well, and several write its fields directly to set up a state that a wrong call
 * would visibly change. Piece positions are compared in cell order, because the order of the four
 * cubes decides which pivot a turn tries first and how the cubes enter the landed list. Columns
 * and rows count from 1 and rows grow downwards, so a step down raises the row. Moves need a
 * successful spawn first, since they act only while a piece is falling.
 */
#include "game/well.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Position = std::pair<int, int>;  // column, row
using Positions = std::vector<Position>;

// Keeps the order of well.piece, so a comparison also shows which cube sits where and not merely
// which places are covered.
Positions piecePositions(const Well& well) {
    Positions out;
    for (const Cell& cell : well.piece) {
        out.emplace_back(cell.column, cell.row);
    }
    return out;
}

// A template so that it reads any list of cells; it serves both the landed list and the clearing
// list, whose order matters to the slot-reuse test.
template <typename List>
Positions positionsOf(const List& cells) {
    Positions out;
    for (const Cell& cell : cells) {
        out.emplace_back(cell.column, cell.row);
    }
    return out;
}

// Fields not named here keep the defaults of Cell, so two cubes built from the same arguments
// compare equal.
Cell cubeAt(int column, int row, int colour = 0) {
    Cell cell;
    cell.column = column;
    cell.row = row;
    cell.colour = colour;
    return cell;
}

// A failed ASSERT leaves only this helper, not the calling test: the test goes on without the cube
// but is still reported as failed.
void addLanded(Well& well, int column, int row) {
    ASSERT_TRUE(well.landed.pushBack(cubeAt(column, row)));
}

// Fills a row except the given columns.
void fillRow(Well& well, int row, std::vector<int> holes = {}) {
    // Columns count from 1, so the upper bound is included. Cubes are added from left to right,
    // which fixes their order in the landed list.
    for (int column = 1; column <= kWellColumns; ++column) {
        if (std::find(holes.begin(), holes.end(), column) == holes.end()) {
            addLanded(well, column, row);
        }
    }
}

// Counts cubes rather than columns, so two cubes in the same place would count twice.
int landedInRow(const Well& well, int row) {
    return static_cast<int>(std::count_if(well.landed.begin(), well.landed.end(),
                                          [row](const Cell& c) { return c.row == row; }));
}

// The expected cubes are listed in cell order, not sorted by position.
struct SpawnCase {
    int kind;
    Positions cubes;
};

class SpawnShapes : public testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnShapes, PlacesTheFourCubesInCellOrderAtTheSpawnPoint) {
    Well well;
    ASSERT_TRUE(well.spawn(GetParam().kind, kSpawnColumn, kSpawnRow, 3));
    EXPECT_TRUE(well.pieceFalling);
    EXPECT_EQ(piecePositions(well), GetParam().cubes);
    for (const Cell& cell : well.piece) {
        EXPECT_EQ(cell.colour, 3);
    }
}

// In every shape cube 0 lies on the spawn point (6, 2) and the others are placed relative to it:
// kind 2 has its cube 1 at (7, 2), an offset of one column. The highest cubes lie in row 1, the
// top row, so no shape starts partly outside the well.
INSTANTIATE_TEST_SUITE_P(AllKinds, SpawnShapes,
                         testing::Values(SpawnCase{1, {{6, 2}, {6, 1}, {6, 3}, {6, 4}}},
                                         SpawnCase{2, {{6, 2}, {7, 2}, {6, 3}, {6, 4}}},
                                         SpawnCase{3, {{6, 2}, {5, 2}, {6, 3}, {6, 4}}},
                                         SpawnCase{4, {{6, 2}, {6, 1}, {5, 2}, {5, 3}}},
                                         SpawnCase{5, {{6, 2}, {6, 1}, {7, 2}, {7, 3}}},
                                         SpawnCase{6, {{6, 2}, {6, 1}, {5, 2}, {7, 2}}},
                                         SpawnCase{7, {{6, 2}, {7, 2}, {6, 3}, {7, 3}}}));

// Blocks one cell of the bar at a time. The spawn writes the cells in order and stops at the
// collision, so it must return false and leave the later cells as they were.
TEST(Well, SpawnOntoALandedCubeFailsAtEachOfTheFourCells) {
    const Positions bar = {{6, 2}, {6, 1}, {6, 3}, {6, 4}};
    for (std::size_t blocked = 0; blocked < bar.size(); ++blocked) {
        Well well;
        // A mark that the spawn would not write itself: it uses colour 2 near the top, while these
        // cubes have colour 5 at (1, 20).
        for (Cell& cell : well.piece) {
            cell = cubeAt(1, 20, 5);
        }
        // Set beforehand so that the check below proves that a failed spawn ends the fall.
        well.pieceFalling = true;
        addLanded(well, bar[blocked].first, bar[blocked].second);
        EXPECT_FALSE(well.spawn(1, kSpawnColumn, kSpawnRow, 2)) << "blocked cell " << blocked;
        EXPECT_FALSE(well.pieceFalling);
        // With blocked = 1 this checks cells 2 and 3; with blocked = 3 nothing is left to check.
        for (std::size_t i = blocked + 1; i < bar.size(); ++i) {
            EXPECT_EQ(well.piece[i], cubeAt(1, 20, 5)) << "cells after the collision keep";
        }
    }
}

TEST(Well, SpawnClearsTheFlagsButKeepsTheProgress) {
    Well well;
    for (Cell& cell : well.piece) {
        // Every flag is raised and the progress values are made non-zero, so both a flag left
        // standing and a progress value reset by the spawn would show.
        cell.rotating = cell.slidingLeft = cell.slidingRight = cell.dropping = true;
        cell.rotateProgress = cell.slideLeftProgress = cell.slideRightProgress = 0.25f;
        cell.dropProgress = 0.5f;
    }
    ASSERT_TRUE(well.spawn(6, kSpawnColumn, kSpawnRow, 0));
    for (const Cell& cell : well.piece) {
        EXPECT_FALSE(cell.rotating || cell.slidingLeft || cell.slidingRight || cell.dropping);
        EXPECT_EQ(cell.rotateProgress, 0.25f);
        EXPECT_EQ(cell.dropProgress, 0.5f);
    }
}

TEST(Well, SpawnRejectsKindsAndColoursOutOfRange) {
    // The pairs hold kind and colour here, not a position. The first three have a bad kind with a
    // good colour, the last two a good kind with a bad colour, so each check is tested alone.
    // Kinds run from 1 to 7 and colours from 0 to 6.
    for (auto [kind, colour] : std::vector<Position>{{0, 0}, {8, 0}, {-3, 1}, {1, 7}, {1, -1}}) {
        Well well;
        well.pieceFalling = true;
        EXPECT_FALSE(well.spawn(kind, kSpawnColumn, kSpawnRow, colour));
        EXPECT_FALSE(well.pieceFalling);
    }
}

TEST(Well, PieceShapeOfAStrayKindStaysInTheTable) {
    // Comparing addresses shows that a stray kind gets the table entry of kind 1 itself, so the
    // returned reference stays valid.
    EXPECT_EQ(&pieceShape(0), &pieceShape(1));
    EXPECT_EQ(&pieceShape(1000), &pieceShape(1));
    EXPECT_EQ(pieceShape(7)[3].dx, 1);
}

TEST(Well, OccupancyCountsOnlyLandedCubesAndPieceTestIgnoresFalling) {
    Well well;
    ASSERT_TRUE(well.spawn(7, kSpawnColumn, kSpawnRow, 0));
    addLanded(well, 1, 20);
    EXPECT_TRUE(well.isOccupied(1, 20));
    // Cube 0 of the falling square covers (6, 2), but only landed cubes make a place occupied.
    EXPECT_FALSE(well.isOccupied(6, 2));
    EXPECT_TRUE(well.isPieceAt(7, 3));
    // The cells stay in well.piece when nothing is falling, and isPieceAt still reports them; a
    // caller that wants only a falling piece must test pieceFalling itself.
    well.pieceFalling = false;
    EXPECT_TRUE(well.isPieceAt(7, 3));
    // Places and rows just outside the well, such as rows 0 and 21 around the valid 1 to 20, must
    // give a plain false.
    EXPECT_FALSE(well.isOccupied(0, 0));
    EXPECT_FALSE(well.isRowFull(0));
    EXPECT_FALSE(well.isRowFull(21));
}

TEST(Well, StepDownMovesEveryCubeAndStartsItsDrop) {
    Well well;
    ASSERT_TRUE(well.spawn(5, kSpawnColumn, kSpawnRow, 0));
    ASSERT_TRUE(well.stepDown());
    EXPECT_EQ(piecePositions(well), (Positions{{6, 3}, {6, 2}, {7, 3}, {7, 4}}));
    for (const Cell& cell : well.piece) {
        EXPECT_TRUE(cell.dropping);
        EXPECT_EQ(cell.dropProgress, 0.0f);
    }
}

TEST(Well, BlockedStepDownChangesNothing) {
    struct Case {
        const char* name;
        int rowsToFloor;  // steps that succeed before the floor
        bool landedBelow;
    };
    // The lowest cube of the bar spawns in row 4, so 16 steps bring it to row 20, the floor. In
    // the second case the cube at (6, 5) lies directly under it and blocks the very first step.
    for (const Case& c : {Case{"floor", 16, false}, Case{"landed cube", 0, true}}) {
        Well well;
        if (c.landedBelow) {
            addLanded(well, 6, 5);
        }
        ASSERT_TRUE(well.spawn(1, kSpawnColumn, kSpawnRow, 0));
        for (int i = 0; i < c.rowsToFloor; ++i) {
            ASSERT_TRUE(well.stepDown());
        }
        // The steps that succeeded left the drops running. Clearing the flags makes a blocked step
        // that wrongly starts a drop differ from the copy.
        for (Cell& cell : well.piece) {
            cell.dropping = false;
        }
        const auto before = well.piece;
        EXPECT_FALSE(well.stepDown()) << c.name;
        EXPECT_EQ(well.piece, before) << c.name;
    }
}

TEST(Well, SidewaysMovesStopAtWallsAndCubesWithoutSideEffects) {
    Well well;
    ASSERT_TRUE(well.spawn(7, kSpawnColumn, kSpawnRow, 0));
    // From column 6 five moves reach the wall; the other five must be ignored.
    for (int i = 0; i < 10; ++i) {
        well.moveLeft();
    }
    EXPECT_EQ(well.piece[0].column, 1);
    EXPECT_TRUE(well.piece[0].slidingLeft);
    // Cleared so that a blocked move which starts the slide anyway would differ from the copy.
    well.piece[0].slidingLeft = false;
    const auto atWall = well.piece;
    well.moveLeft();
    EXPECT_EQ(well.piece, atWall);

    // The square now covers columns 1 and 2 in rows 2 and 3. One blocked cube is enough to hold
    // back all four.
    addLanded(well, 3, 3);
    well.moveRight();
    EXPECT_EQ(well.piece[0].column, 1) << "cube 3 would hit (3,3)";
    well.clearLanded();
    well.moveRight();
    EXPECT_EQ(well.piece[0].column, 2);
    for (const Cell& cell : well.piece) {
        EXPECT_TRUE(cell.slidingRight);
        EXPECT_EQ(cell.slideRightProgress, 0.0f);
    }
}

TEST(Well, MovesDoNothingWithoutAFallingPiece) {
    Well well;
    ASSERT_TRUE(well.spawn(1, kSpawnColumn, kSpawnRow, 0));
    well.land();
    // Copied after land(), so the comparison covers only what the four move calls do.
    const auto landedPiece = well.piece;
    well.moveLeft();
    well.moveRight();
    well.rotate();
    EXPECT_FALSE(well.stepDown());
    EXPECT_EQ(well.piece, landedPiece);
}

// A cube at offset (x, y) from the pivot goes to (-y, x). Cube 1 starts at (6, 1), offset (0, -1),
// and ends at offset (1, 0), which is (7, 2).
TEST(Well, RotateTurnsAQuarterClockwiseAboutCubeZero) {
    Well well;
    ASSERT_TRUE(well.spawn(6, kSpawnColumn, kSpawnRow, 0));
    well.rotate();
    // The nose that pointed up now points right; the arms stand vertically.
    EXPECT_EQ(piecePositions(well), (Positions{{6, 2}, {7, 2}, {6, 1}, {6, 3}}));
    for (const Cell& cell : well.piece) {
        EXPECT_TRUE(cell.rotating);
        EXPECT_EQ(cell.rotateProgress, 0.0f);
    }
}

TEST(Well, SquareNeverTurnsAnywhere) {
    // Open space, the left wall, the bottom right corner and the top right corner, so that no
    // pivot tried near an edge can shift the square.
    for (auto [column, row] : Positions{{6, 2}, {1, 10}, {11, 19}, {11, 1}}) {
        Well well;
        ASSERT_TRUE(well.spawn(kSquareKind, column, row, 0));
        const auto before = well.piece;
        well.rotate();
        EXPECT_EQ(well.piece, before) << column << "," << row;
    }
}

struct WallTurnCase {
    const char* name;
    int slideSteps;  // negative: left
    Positions expected;
};

class BarAtWall : public testing::TestWithParam<WallTurnCase> {};

TEST_P(BarAtWall, TurnFindsTheFirstPivotThatFits) {
    Well well;
    ASSERT_TRUE(well.spawn(1, kSpawnColumn, 10, 0));  // rows 9..12
    // Ten moves are more than enough for either wall: five lead from column 6 to column 1 and six
    // to column 12.
    for (int i = 0; i < 10; ++i) {
        GetParam().slideSteps < 0 ? well.moveLeft() : well.moveRight();
    }
    // Pivots are tried in cell order. At the left wall, turning about cubes 0, 1 or 2 sends the
    // cube below the pivot into column 0; only cube 3, the lowest, has none below it. At the right
    // wall cube 0 fails because cube 1 above it would go to column 13, and cube 1 fits.
    well.rotate();
    EXPECT_EQ(piecePositions(well), GetParam().expected);
}

// The name becomes part of the test's name, so it must be unique in this list and a valid test
// name.
INSTANTIATE_TEST_SUITE_P(BothWalls, BarAtWall,
                         testing::Values(
                             // About cube 3: the bar lies in its bottom row, columns 1..4.
                             WallTurnCase{"left", -1, {{3, 12}, {4, 12}, {2, 12}, {1, 12}}},
                             // About cube 1: the bar lies in its top row, columns 9..12.
                             WallTurnCase{"right", 1, {{11, 9}, {12, 9}, {10, 9}, {9, 9}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Well, TurnThatWouldLeaveTheTopTriesTheNextPivot) {
    Well well;
    ASSERT_TRUE(well.spawn(1, kSpawnColumn, kSpawnRow, 0));
    well.rotate();
    ASSERT_EQ(piecePositions(well), (Positions{{6, 2}, {7, 2}, {5, 2}, {4, 2}}));
    well.rotate();  // cubes 0 and 1 would put a cube into row 0; cube 2 works
    // About cube 2 at (5, 2), cube 3 on its left turns up into row 1, while cubes 0 and 1 on its
    // right turn down into rows 3 and 4.
    EXPECT_EQ(piecePositions(well), (Positions{{5, 3}, {5, 4}, {5, 2}, {5, 1}}));
}

TEST(Well, ImpossibleTurnLeavesThePieceExactlyAsItWas) {
    Well well;
    ASSERT_TRUE(well.spawn(1, kSpawnColumn, 10, 0));
    // Full columns on both sides of column 6 block every pivot, since a flat bar needs column 5 or
    // 7. A turn that wrote some cubes before finding the collision would show in the comparison.
    for (int row = 1; row <= kWellRows; ++row) {
        addLanded(well, 5, row);
        addLanded(well, 7, row);
    }
    const auto before = well.piece;
    well.rotate();
    EXPECT_EQ(well.piece, before);
}

TEST(Well, LandAppendsThePieceInCellOrderOnce) {
    Well well;
    // Takes index 0 of the landed list, hence the i + 1 below.
    addLanded(well, 1, 20);
    ASSERT_TRUE(well.spawn(2, kSpawnColumn, kSpawnRow, 4));
    ASSERT_TRUE(well.stepDown());  // a running drop carries over to the landed cubes
    const auto piece = well.piece;
    well.land();
    // The second call must add nothing: one cube plus the four of the piece makes 5.
    well.land();
    EXPECT_FALSE(well.pieceFalling);
    ASSERT_EQ(well.landed.size(), 5u);
    for (std::size_t i = 0; i < piece.size(); ++i) {
        EXPECT_EQ(well.landed[i + 1], piece[i]);
    }
    EXPECT_FALSE(well.dropsFinished());
}

TEST(Well, ClearsNonAdjacentRowsInOnePassAndShiftsTheRowsAbove) {
    Well well;
    fillRow(well, 20);
    fillRow(well, 19, {4});
    fillRow(well, 18);
    addLanded(well, 2, 17);
    addLanded(well, 9, 10);
    const int fullBefore = 12 * 2;

    // A remaining cube sinks by the number of full rows below it: row 19 by one, the cube in row
    // 17 by two to row 19, and the one in row 10 by two to row 12. That leaves 11 + 1 + 1 = 13
    // cubes, all of them moved and so all dropping.
    EXPECT_EQ(well.clearFullRows(), 2);
    EXPECT_EQ(well.clearing.size(), static_cast<std::size_t>(fullBefore));
    EXPECT_EQ(well.clearEffectProgress, 0.0f);
    EXPECT_EQ(landedInRow(well, 20), 11) << "row 19 sank into row 20";
    EXPECT_FALSE(well.isOccupied(4, 20));
    EXPECT_TRUE(well.isOccupied(2, 19));
    EXPECT_TRUE(well.isOccupied(9, 12));
    EXPECT_EQ(well.landed.size(), 13u);
    for (const Cell& cell : well.landed) {
        EXPECT_TRUE(cell.dropping);
    }
}

TEST(Well, ClearsFourRowsAndKeepsEveryClearedCubeInTheEffect) {
    Well well;
    for (int row = 17; row <= 20; ++row) {
        fillRow(well, row);
    }
    addLanded(well, 5, 16);
    EXPECT_EQ(well.clearFullRows(), 4);
    EXPECT_EQ(well.clearing.size(), 48u);
    ASSERT_EQ(well.landed.size(), 1u);
    // Four rows vanished below it, so it goes from row 16 to row 20.
    EXPECT_EQ(well.landed[0].row, 20);
}

// A removed cube's slot takes the last cube of the list, which is examined next; the drawing
// walks both lists in this order.
TEST(Well, ClearMovesTheLastLandedCubeIntoEachFreedSlot) {
    Well well;
    // Placed before (3, 5), so that the cubes of the full row stand both before and after a cube
    // that stays.
    addLanded(well, 1, 20);
    addLanded(well, 3, 5);
    for (int column = 2; column <= kWellColumns; ++column) {
        addLanded(well, column, 20);
    }
    addLanded(well, 7, 3);
    ASSERT_EQ(well.clearFullRows(), 1);
    // Removing (1, 20) pulls (7, 3) from the end into slot 0, where it stays; (3, 5) keeps slot 1.
    // Both then sink one row.
    EXPECT_EQ(positionsOf(well.landed), (Positions{{7, 4}, {3, 6}}));
    Positions flown = {{1, 20}, {2, 20}};
    // Once (2, 20) leaves slot 2, the end of the list is (12, 20), then (11, 20) and so on; each
    // is pulled into that slot and removed in turn, which gives the falling order of columns.
    for (int column = kWellColumns; column >= 3; --column) {
        flown.emplace_back(column, 20);
    }
    EXPECT_EQ(positionsOf(well.clearing), flown);
}

TEST(Well, ClearWithoutFullRowChangesNothing) {
    Well well;
    fillRow(well, 20, {12});
    // A running effect with a cube in it: a call that finds no full row must neither restart the
    // progress nor empty the list.
    well.clearEffectProgress = 0.4f;
    ASSERT_TRUE(well.clearing.pushBack(cubeAt(3, 3)));
    const Well before = well;
    EXPECT_EQ(well.clearFullRows(), 0);
    EXPECT_TRUE(std::equal(well.landed.begin(), well.landed.end(), before.landed.begin(),
                           before.landed.end()));
    EXPECT_EQ(well.clearEffectProgress, 0.4f);
    EXPECT_EQ(well.clearing.size(), 1u);
}

TEST(Well, ClearsWhileTheEffectRunsKeepTheNewestCubesAndStillEmptyTheRows) {
    Well well;
    // Each round clears 4 x 12 = 48 cubes, so the three extra rounds overfill the effect's list
    // whatever the capacity is.
    const int clears = static_cast<int>(kClearingCapacity / 48) + 3;
    for (int i = 0; i < clears; ++i) {
        for (int row = 17; row <= 20; ++row) {
            fillRow(well, row);
        }
        // Colours each round differently from the one before, so the last entry of the full list
        // tells which round it came from.
        for (Cell& cell : well.landed) {
            cell.colour = i % kCubeColours;
        }
        ASSERT_EQ(well.clearFullRows(), 4);
        ASSERT_TRUE(well.landed.empty());
    }
    EXPECT_EQ(well.clearing.size(), kClearingCapacity);
    EXPECT_EQ(well.clearing[kClearingCapacity - 1].colour, (clears - 1) % kCubeColours);
}

TEST(Well, ClearLandedLeavesPieceAndEffectAlone) {
    Well well;
    fillRow(well, 20);
    ASSERT_EQ(well.clearFullRows(), 1);
    // Gives clearLanded() something to remove; the gap in column 1 keeps the row from being full.
    fillRow(well, 20, {1});
    ASSERT_TRUE(well.spawn(3, kSpawnColumn, kSpawnRow, 1));
    const auto piece = well.piece;
    well.clearLanded();
    EXPECT_TRUE(well.landed.empty());
    EXPECT_EQ(well.piece, piece);
    EXPECT_TRUE(well.pieceFalling);
    // The 12 cubes of the row cleared earlier belong to the effect and outlive the landed ones.
    EXPECT_EQ(well.clearing.size(), 12u);
    EXPECT_EQ(well.clearEffectProgress, 0.0f);
}

}  // namespace
