/*
 * Checks the rules of the well on boards built in memory, with no window or game around them.
 * Wells come from small row pictures or seeded random fills, pieces from a template posed at a
 * given box position, and the results are read back cell by cell. Full rows can leave the well in
 * two ways, at once through ClearFullRows, or in two steps through MarkFullRows and then
 * RemoveMarkedRows. Several tests run both ways on copies of one well and demand equal scores and
 * cells, so a change to one way has to be made in the other too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/piece_random.h"
#include "engine/piece_templates.h"

namespace {

// Stands for a filled cell wherever the colour itself is of no interest. It must stay non-zero,
// because zero is what marks a cell as empty.
constexpr int32_t kRed = 134;

// Fills rows from a picture of the bottom of the well: the last string is row 19, '#' a block.
Board WellFromBottom(const std::vector<std::string>& rows) {
    // Each string needs at least kBoardColumns characters and there may be at most kBoardRows
    // strings, as neither is checked. Two strings give top = 20 - 2 = 18, so they land in rows 18
    // and 19.
    Board board;
    const int top = kBoardRows - static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int column = 0; column < kBoardColumns; ++column) {
            if (rows[i][column] == '#') {
                board.Cell(column, top + static_cast<int>(i)) = kRed;
            }
        }
    }
    return board;
}

// Poses a copy of the template for the kind. Column and row give the corner of the piece's box and
// not its first filled cell, so either may be negative while the blocks themselves are inside the
// well.
Piece At(int kind, int rotation, int column, int row) {
    Piece piece = PieceTemplates()[kind];
    piece.rotation = rotation;
    piece.column = column;
    piece.row = row;
    // Placed cells can be recognised by this colour, which the placing test looks for in the board
    // afterwards.
    piece.block = BLOCK_COLOURS[2];
    return piece;
}

// Counts the zero cells of a row: 10 means the row is empty, 0 that it is full, and 9 that a
// single block is left in it.
int EmptyIn(const Board& board, int row) {
    int empty = 0;
    for (int column = 0; column < kBoardColumns; ++column) {
        empty += board.Cell(column, row) == 0 ? 1 : 0;
    }
    return empty;
}

TEST(Board, FitsAllowsRowsAboveTheWellButNoSideOrFloorOverhang) {
    struct Case {
        int kind, rotation, column, row;
        bool fits;
    };
    // The horizontal I fills dy 1, dx 0..3; the vertical I (rotation 1) fills dx 1, dy 0..3.
    const Case cases[] = {
        {kKindI, 0, 4, -4, true},  {kKindI, 0, 0, 18, true},  {kKindI, 0, 6, 18, true},
        {kKindI, 0, -1, 5, false}, {kKindI, 0, 7, 5, false},  {kKindI, 0, 0, 19, false},
        {kKindI, 1, -1, 0, true},  {kKindI, 1, -2, 0, false}, {kKindI, 1, 8, 16, true},
        {kKindI, 1, 9, 16, false}, {kKindI, 1, 8, 17, false}, {kKindO, 0, 3, -30, true},
    };
    const Board board;
    for (const Case& c : cases) {
        EXPECT_EQ(board.Fits(At(c.kind, c.rotation, c.column, c.row)), c.fits)
            << c.kind << "/" << c.rotation << " at " << c.column << "," << c.row;
    }
}

TEST(Board, IsFreeLooksOnlyAtCellsInsideTheWell) {
    Board board;
    board.Cell(5, 0) = kRed;
    // Vertical I over column 5: rows -4..-1 are all above the well, rows -3..0 reach the block.
    EXPECT_TRUE(board.IsFree(At(kKindI, 1, 4, -4)));
    EXPECT_FALSE(board.IsFree(At(kKindI, 1, 4, -3)));
    board.Cell(5, 0) = 0;
    // One row lower, the block is just out of reach of a piece that ends in row 0.
    board.Cell(5, 1) = kRed;
    EXPECT_TRUE(board.IsFree(At(kKindI, 1, 4, -3)));
}

// A placement adds the row number of its lowest cell to the score: 19 for the first piece, nothing
// for the one above the well, and 1 for the one that ends in row 1, which makes 20. The piece
// count rises even when no cell could be stored.
TEST(Board, PlaceScoresTheDepthOfTheLowestCellAndStoresOnlyVisibleCells) {
    Board board;
    board.Place(At(kKindI, 1, 0, 16));  // cells in column 1, rows 16..19
    EXPECT_EQ(board.score, 19);
    EXPECT_EQ(board.pieces, 1);
    for (int row = 16; row < 20; ++row) {
        EXPECT_EQ(board.Cell(1, row), BLOCK_COLOURS[2]);
    }
    board.Place(At(kKindI, 1, 4, -4));  // wholly above the well
    EXPECT_EQ(board.score, 19);
    EXPECT_EQ(board.pieces, 2);
    board.Place(At(kKindI, 1, 4, -2));  // rows -2..1: two cells stored
    EXPECT_EQ(board.score, 20);
    EXPECT_EQ(board.Cell(5, 0), BLOCK_COLOURS[2]);
    EXPECT_EQ(board.Cell(5, 1), BLOCK_COLOURS[2]);
    EXPECT_TRUE(board.IsToppedOut());
}

// One well with the number of full rows in it and the score they bring. The clearing and the
// marking test share these cases.
struct ClearCase {
    std::vector<std::string> rows;
    int found;
    int score;
};

// Each full row is worth ten times its row number, taken after the full rows below it are gone,
// and the sum is doubled once per row. One row gives 190 << 1 = 380. Two adjacent rows both count
// as row 19, giving 380 << 2 = 1520. With a partial row between them the upper one only drops to
// row 18, giving (190 + 180) << 2 = 1480.
const ClearCase kClearCases[] = {
    {{"##########"}, 1, 380},
    {{"##########", "##########"}, 2, 1520},
    {{"##########", "#########.", "##########"}, 2, 1480},
    {{"##########", "##########", "##########", "##########"}, 4, (190 * 4) << 4},
    {{"#########."}, 0, 0},
};

TEST(Board, ClearFullRowsScoresEachRowAtItsDepthDoubledPerRow) {
    for (const ClearCase& c : kClearCases) {
        Board board = WellFromBottom(c.rows);
        EXPECT_EQ(board.ClearFullRows(), c.found);
        EXPECT_EQ(board.score, c.score);
        EXPECT_EQ(board.rows, c.found);
    }
}

// The two partial rows start in rows 16 and 17 and must arrive in 18 and 19 with their order and
// columns kept, leaving everything above empty.
TEST(Board, ClearingTheTwoBottomRowsMovesTheRestDownTwo) {
    Board board = WellFromBottom({"#.........", "..#.......", "##########", "##########"});
    board.ClearFullRows();
    EXPECT_EQ(board.Cell(0, 18), kRed);
    EXPECT_EQ(board.Cell(2, 19), kRed);
    EXPECT_EQ(EmptyIn(board, 18), 9);
    EXPECT_EQ(EmptyIn(board, 19), 9);
    for (int row = 0; row < 18; ++row) {
        EXPECT_EQ(EmptyIn(board, row), 10) << row;
    }
}

TEST(Board, MarkingScoresLikeClearingAndHighlightsWithoutRemoving) {
    for (const ClearCase& c : kClearCases) {
        Board marked = WellFromBottom(c.rows);
        // Copied before marking, because marking overwrites the full rows with the highlight
        // block.
        Board cleared = marked;
        const MarkResult result = marked.MarkFullRows(false, 10);
        cleared.ClearFullRows();
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(marked.score, c.score);
        // rows_marked is a flag and not a count: it is 1 for two or four rows as well.
        EXPECT_EQ(marked.rows_marked, c.found > 0 ? 1 : 0);
        marked.RemoveMarkedRows();
        EXPECT_EQ(marked.cells, cleared.cells);
    }
}

// The marked rows are 18 and 19, yet 19 is recorded twice. The entries are meant to be removed one
// after the other, and once row 19 is gone the other full row has moved down into its place.
// Storing 18 for the second entry would take out the wrong row.
TEST(Board, MarkingTwoBottomRowsPaintsThemAndRecordsNineteenTwice) {
    Board board = WellFromBottom({"#.........", "##########", "##########"});
    const Board before = board;
    board.MarkFullRows(false, 10);
    EXPECT_EQ(board.score, 1520);
    ASSERT_EQ(board.marked_count, 2);
    EXPECT_EQ(board.marked_rows[0], 19);
    EXPECT_EQ(board.marked_rows[1], 19);
    for (int row = 0; row < kBoardRows; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            const int32_t expected = row >= 18 ? HIGHLIGHT_BLOCK : before.Cell(column, row);
            EXPECT_EQ(board.Cell(column, row), expected);
        }
    }
}

// The fixed seed gives the same 200 wells on each run, so a failing trial number can be
// reproduced. Rows 12 to 19 are full about half the time and otherwise about two thirds filled,
// which mixes full and partial rows in many orders.
TEST(Board, MarkingAndClearingAgreeOnRandomWells) {
    PieceRandom random(99);
    for (int trial = 0; trial < 200; ++trial) {
        Board marked;
        for (int row = 12; row < kBoardRows; ++row) {
            const bool full = random.Next() % 2 == 0;
            for (int column = 0; column < kBoardColumns; ++column) {
                marked.Cell(column, row) = full || random.Next() % 3 != 0 ? kRed : 0;
            }
        }
        Board cleared = marked;
        // Clearing runs first because its count decides whether the trial suits marking at all.
        const int found = cleared.ClearFullRows();
        if (found > kMaxMarkedRows) {
            continue;  // a single landing never completes more than four rows
        }
        EXPECT_EQ(marked.MarkFullRows(false, 10).found, found);
        EXPECT_EQ(marked.score, cleared.score);
        marked.RemoveMarkedRows();
        EXPECT_EQ(marked.cells, cleared.cells) << "trial " << trial;
    }
}

// The well has a partial row 17 over full rows 18 and 19. Four more full rows are added in 13 to
// 16 while the first two are still only marked. The second call must count just the new four, and
// after the removal all six must be gone, with the partial row down in row 19.
TEST(Board, MarkingAgainBeforeRemovalRemovesEachRowOnceAndKeepsFourEntries) {
    Board board = WellFromBottom({"#.........", "##########", "##########"});
    board.MarkFullRows(false, 10);
    const int32_t score_after_first = board.score;
    // A second landing inside the same tick completes four more rows above the marked ones.
    for (int row = 13; row < 17; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            board.Cell(column, row) = kRed;
        }
    }
    const MarkResult second = board.MarkFullRows(false, 10);
    EXPECT_EQ(second.found, 4);
    // The list of marked rows has a fixed capacity, so two marks followed by four must not run
    // past its end.
    EXPECT_LE(board.marked_count, kMaxMarkedRows);
    // Once the first two are gone the new rows sit in rows 15..18 above the partial row.
    EXPECT_EQ(board.score, score_after_first + ((180 * 4) << 4));
    board.RemoveMarkedRows();
    EXPECT_EQ(board.Cell(0, 19), kRed);
    EXPECT_EQ(EmptyIn(board, 19), 9);
    for (int row = 0; row < 19; ++row) {
        EXPECT_EQ(EmptyIn(board, row), 10) << row;
    }
    // A further removal has nothing left to remove.
    const auto cells = board.cells;
    // Removing used up the marks, so a repeated call must leave the cells alone.
    board.RemoveMarkedRows();
    EXPECT_EQ(board.cells, cells);
}

// A boundary counts as crossed when the total reaches or passes a multiple of level_rows: 8 + 4 =
// 12 passes 10, 9 + 1 lands on it, 5 + 4 = 9 stays short. boundary_rows holds the multiple, 10,
// and not the new total. Level mode off, or a level length of zero or less, reports no boundary,
// but the rows are still counted.
TEST(Board, MarkingReportsTheLevelBoundaryItCrosses) {
    struct Case {
        bool level_mode;
        int rows_before, level_rows, full_rows;
        bool boundary;
        int boundary_rows;
    };
    const Case cases[] = {
        {true, 8, 10, 4, true, 10},  {true, 9, 10, 1, true, 10}, {true, 5, 10, 4, false, 0},
        {false, 8, 10, 4, false, 0}, {true, 8, 0, 4, false, 0},  {true, 8, -3, 4, false, 0},
    };
    for (const Case& c : cases) {
        Board board = WellFromBottom(std::vector<std::string>(c.full_rows, "##########"));
        board.rows = c.rows_before;
        const MarkResult result = board.MarkFullRows(c.level_mode, c.level_rows);
        EXPECT_EQ(result.found, c.full_rows);
        EXPECT_EQ(result.level_boundary, c.boundary) << c.rows_before << "/" << c.level_rows;
        EXPECT_EQ(result.boundary_rows, c.boundary_rows);
        EXPECT_EQ(board.rows, c.rows_before + c.full_rows);
    }
}

// The count is limited to 0..20 and the holes to 0..10: 25 rows become 20, 11 holes become 10, and
// negative values become 0. Each generated row gets the full number of holes, so {3, 9} leaves
// nine empty cells in each of three rows.
TEST(Board, GeneratedRowsHaveExactlyTheAskedHolesWithLimits) {
    struct Case {
        int count, holes, rows_made, holes_made;
    };
    const Case cases[] = {
        {2, 3, 2, 3},  {1, 0, 1, 0},   {3, 9, 3, 9},   {4, 10, 4, 10}, {2, 11, 2, 10},
        {2, -5, 2, 0}, {20, 5, 20, 5}, {25, 5, 20, 5}, {0, 5, 0, 0},   {-3, 5, 0, 0},
    };
    for (const Case& c : cases) {
        Board board;
        PieceRandom random(5);
        board.AddGeneratedRows(c.count, c.holes, random);
        for (int row = 0; row < kBoardRows; ++row) {
            const bool generated = row >= kBoardRows - c.rows_made;
            EXPECT_EQ(EmptyIn(board, row), generated ? c.holes_made : kBoardColumns)
                << "count " << c.count << " holes " << c.holes << " row " << row;
        }
        // Holes are zero cells, so IsKnownBlock has to accept zero as well as the colours.
        for (int32_t cell : board.cells) {
            EXPECT_TRUE(IsKnownBlock(cell) && cell != HIGHLIGHT_BLOCK);
        }
    }
}

// Two generators with one seed give the same draws, so the mirror predicts each colour. The order
// matters: row 19 is drawn before row 18, each from left to right.
TEST(Board, GeneratedRowsPushTheStackUpAndDrawColoursBottomRowFirst) {
    Board board = WellFromBottom({"#.........", "..#......."});
    PieceRandom random(31);
    PieceRandom mirror(31);
    board.AddGeneratedRows(2, 0, random);
    EXPECT_EQ(board.Cell(0, 16), kRed);
    EXPECT_EQ(board.Cell(2, 17), kRed);
    for (int row : {19, 18}) {
        for (int column = 0; column < kBoardColumns; ++column) {
            EXPECT_EQ(board.Cell(column, row), BLOCK_COLOURS[mirror.Next() % 6]);
        }
    }
    // Equal states show that rows without holes take exactly one draw per cell, here 20, and
    // nothing more.
    EXPECT_EQ(random.State(), mirror.State());
}

// With row 19 full, the lower blocks of the O stop in row 18, which is box row 16. A piece that
// already rests there is its own ghost.
TEST(Board, GhostFallsToTheStackAndStaysPutWhenBlocked) {
    Board board = WellFromBottom({"##########"});
    board.ComputeGhost(At(kKindO, 0, 3, -4));  // O fills dy 1..2: lands with dy 2 on row 18
    EXPECT_EQ(board.ghost.row, 16);
    EXPECT_EQ(board.ghost.column, 3);
    const Piece resting = At(kKindO, 0, 3, 16);
    board.ComputeGhost(resting);
    EXPECT_EQ(board.ghost, resting);
}

// Compares ComputeGhost with a plain step-by-step fall. The random columns have gaps, so pieces
// also meet overhangs, and columns from -3 cover boxes that hang over the left wall. Start rows
// run from -4 to 1, depending on the trial.
TEST(Board, GhostMatchesStepwiseFallingOnRandomWells) {
    PieceRandom random(4);
    for (int trial = 0; trial < 60; ++trial) {
        Board board;
        for (int column = 0; column < kBoardColumns; ++column) {
            const int height = random.Next() % 12;
            for (int row = kBoardRows - height; row < kBoardRows; ++row) {
                board.Cell(column, row) = random.Next() % 4 != 0 ? kRed : 0;
            }
        }
        for (int kind = 0; kind < kPieceKinds; ++kind) {
            for (int rotation = 0; rotation < kRotations; ++rotation) {
                for (int column = -3; column < kBoardColumns; ++column) {
                    Piece falling = At(kind, rotation, column, -4 + trial % 6);
                    // A pose that already overlaps something has no fall to compare.
                    if (!board.Fits(falling) || !board.IsFree(falling)) {
                        continue;
                    }
                    Piece expected = falling;
                    while (board.Fits(expected) && board.IsFree(expected)) {
                        expected.MoveDown();
                    }
                    // The loop stops on the first position that fails, so one step back gives the
                    // resting place.
                    expected.MoveUp();
                    board.ComputeGhost(falling);
                    ASSERT_EQ(board.ghost, expected) << kind << "/" << rotation << " at " << column;
                }
            }
        }
    }
}

// The search for the ghost must not be limited to the height of the well: from row -64 the piece
// falls 80 rows to row 16. A default-built piece has to come back unchanged.
TEST(Board, GhostOfAPieceFarAboveTheWellStillReachesTheStack) {
    Board board = WellFromBottom({"##########"});
    board.ComputeGhost(At(kKindO, 0, 3, -64));
    EXPECT_EQ(board.ghost.row, 16);
    const Piece empty;
    board.ComputeGhost(empty);
    EXPECT_EQ(board.ghost, empty);
}

TEST(Board, LineUpSpanCoversTheFilledColumns) {
    const Board board;
    EXPECT_EQ(board.LineUpSpan(At(kKindI, 0, 4, 0)).first, 4);
    EXPECT_EQ(board.LineUpSpan(At(kKindI, 0, 4, 0)).last, 7);
    EXPECT_EQ(board.LineUpSpan(At(kKindI, 1, 4, 0)).first, 5);
    EXPECT_EQ(board.LineUpSpan(At(kKindI, 1, 4, 0)).last, 5);
    EXPECT_EQ(board.LineUpSpan(At(kKindJ, 1, 0, 0)).first, 1);
    EXPECT_EQ(board.LineUpSpan(At(kKindJ, 1, 0, 0)).last, 3);
}

TEST(Board, ResetEmptiesTheWellAndZeroesTheCounts) {
    Board board = WellFromBottom({"###......."});
    board.score = 50;
    board.rows = 3;
    board.pieces = 7;
    board.level = 4;
    board.Reset();
    EXPECT_EQ(board.cells, Board().cells);
    EXPECT_EQ(board.score + board.rows + board.pieces, 0);
    // Reset keeps the level, so whoever starts a game at another level has to set it.
    EXPECT_EQ(board.level, 4);
}

// Zero, the highlight and the known colours pass through unchanged, and other values turn into the
// first colour, so a stray number still counts as a filled cell.
TEST(Board, UnknownBlocksBecomeAColourButEmptyStaysEmpty) {
    EXPECT_EQ(SanitizeBlock(0), 0);
    EXPECT_EQ(SanitizeBlock(HIGHLIGHT_BLOCK), HIGHLIGHT_BLOCK);
    for (int32_t colour : BLOCK_COLOURS) {
        EXPECT_EQ(SanitizeBlock(colour), colour);
    }
    for (int32_t stray : {1, 131, 159, -130, 1 << 30}) {
        EXPECT_EQ(SanitizeBlock(stray), BLOCK_COLOURS[0]);
    }
}

}  // namespace
