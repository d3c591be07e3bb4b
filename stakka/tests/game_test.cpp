/*
 * Drives one Game through its public calls, mostly by laying out a well by hand, locking a chosen
 * piece and reading the boards back. The fixture owns the game together with recording doubles for
 * the ports and the network link, so the tests check what was prompted, beeped or sent as well as
 * the state. Rows completed by LockPiece are either removed at once or, with highlight_mode on,
 * marked and removed by the next Tick, and many expectations depend on that order. Network tests
 * connect first, then start a game, then clear or compare the list of sent messages. The last two
 * tests build their own Game to check loading, saving and seeding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "doubles/memory_store.h"
#include "doubles/recording_link.h"
#include "doubles/recording_ports.h"
#include "engine/game.h"
#include "engine/piece_templates.h"

namespace {

constexpr int32_t kRed = 134;

// Starts from the template so that kind and cells agree, then sets the position without any check,
// so a test can place a piece partly outside the well. The fixed colour BLOCK_COLOURS[1] differs
// in role from the kRed filler and lets tests recognise landed cells.
Piece At(int kind, int rotation, int column, int row) {
    Piece piece = PieceTemplates()[kind];
    piece.rotation = rotation;
    piece.column = column;
    piece.row = row;
    piece.block = BLOCK_COLOURS[1];
    return piece;
}

// Rows `first`..19 full except column 0, so a vertical I in column 0 completes them.
void FillBelowExceptColumnZero(Board& board, int first) {
    for (int row = first; row < kBoardRows; ++row) {
        for (int column = 1; column < kBoardColumns; ++column) {
            board.Cell(column, row) = kRed;
        }
    }
}

// An untouched row gives 10, and a generated row gives the number of free cells it was made with.
int EmptyIn(const Board& board, int row) {
    int empty = 0;
    for (int column = 0; column < kBoardColumns; ++column) {
        empty += board.Cell(column, row) == 0 ? 1 : 0;
    }
    return empty;
}

// Counts over the whole well, so marked rows still count until the tick that removes them.
int FilledCells(const Board& board) {
    int filled = 0;
    for (int32_t cell : board.cells) {
        filled += cell != 0 ? 1 : 0;
    }
    return filled;
}

// A vertical I (rotation 1 fills dx 1) standing in column 0 with its lowest cell on row 19.
Piece BarInColumnZero() {
    return At(kKindI, 1, -1, 16);
}

// Holds the game by pointer because some tests replace it with a fresh one inside a loop. It has
// no store, so nothing is loaded and the settings are the built-in defaults.
class GameTest : public ::testing::Test {
protected:
    GameTest() : game(std::make_unique<Game>(nullptr, &ports)) {}

    // Both send links point at one recorder, so messages are captured whichever role is chosen.
    // The recorder is emptied last, so a test sees just what happens after connecting. Connecting
    // does not begin a game: tests call NewGame, StartGame or tick until the server starts one.
    void Connect(int role = kRoleServer) {
        game->SetLink(kServerSendLink, &link);
        game->SetLink(kClientSendLink, &link);
        game->SetNetworkState(1, role);
        link.sent.clear();
    }

    Game& g() { return *game; }

    // Declared before the game because members are destroyed in reverse order: the game holds
    // pointers to the ports and the link, and must go first.
    RecordingPorts ports;
    RecordingLink link;
    std::unique_ptr<Game> game;
};

// A second generator with the same seed repeats the draws, which fixes their order as current,
// next, third. Comparing the generator states at the end also catches a draw too many, which the
// pieces alone would not show.
TEST_F(GameTest, NewGameStartsAtTheInitialSpeedOnAnEmptyWellWithThreeFreshPieces) {
    g().random.Seed(42);
    PieceRandom mirror(42);
    g().NewGame();
    const Board& board = g().boards[0];
    EXPECT_EQ(g().game_over, 0);
    EXPECT_EQ(board.speed, 19);
    EXPECT_EQ(board.level, 0);
    EXPECT_EQ(FilledCells(board), 0);
    EXPECT_EQ(board.current, RandomPiece(mirror));
    EXPECT_EQ(board.next, RandomPiece(mirror));
    EXPECT_EQ(board.third, RandomPiece(mirror));
    EXPECT_EQ(g().random.State(), mirror.State());  // single play touches board 0 only
}

TEST_F(GameTest, SpeedUpsFollowThePieceCountDownToTheFinalSpeed) {
    g().NewGame();
    // Locked at row -4 the square's cells lie in rows -3 and -2, above the well, so hundreds of
    // landings can be counted without filling it or ending the game.
    const Piece above = At(kKindO, 0, 4, -4);
    // Pairs of landed pieces and expected speed. The speed drops by one for every 20 pieces: after
    // 360 pieces 18 steps have been taken, 19 - 18 = 1, and from there it stays at 1.
    const std::pair<int, int> schedule[] = {{19, 19}, {20, 18}, {39, 18},
                                            {40, 17}, {360, 1}, {400, 1}};
    // Carries over from one schedule entry to the next, so the counts in the schedule are totals
    // and must not decrease.
    int landed = 0;
    for (const auto& [pieces, speed] : schedule) {
        while (landed < pieces) {
            ASSERT_TRUE(g().LockPiece(0, above));
            ++landed;
        }
        EXPECT_EQ(g().boards[0].speed, speed) << pieces;
    }
}

// Level 3 generates three rows at the bottom, 20 - 3 = 17 up to 19, with five free cells in each;
// the rows above stay empty.
TEST_F(GameTest, LevelModeStartsWithGeneratedRowsOfTheLevelFreeCells) {
    g().settings.level_mode = 1;
    g().settings.level_start = 3;
    g().settings.level_free = 5;
    g().NewGame();
    for (int row = 0; row < kBoardRows; ++row) {
        EXPECT_EQ(EmptyIn(g().boards[0], row), row >= 17 ? 5 : 10) << row;
    }
    EXPECT_EQ(g().boards[0].level, 3);
}

TEST_F(GameTest, TheLandingThatReachesTheLevelRowsStartsTheNextLevel) {
    g().settings.level_mode = 1;
    g().settings.level_rows = 10;
    g().settings.level_free = 4;
    g().NewGame();
    Board& board = g().boards[0];
    // Two rows short of the boundary at 10, so a landing that completes four rows crosses it
    // halfway.
    board.rows = 8;
    FillBelowExceptColumnZero(board, 16);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    EXPECT_EQ(board.level, 1);
    EXPECT_EQ(board.rows, 10);  // the two rows past the boundary score but do not count
    // All four rows are scored: 190 * 4 = 760, shifted left by 4 is 12160, and with the 19 the
    // total is 12179.
    EXPECT_EQ(board.score, 19 + ((190 * 4) << 4));
    const auto new_level = board.cells;
    EXPECT_EQ(EmptyIn(board, 19), 4);
    // Level 1 generates one row, and with four free cells that leaves 10 - 4 = 6 filled. Any more
    // would mean that the old stack or the bar had survived the change of level.
    EXPECT_EQ(FilledCells(board), 6);
    g().Tick();  // the marked rows belong to the old well: nothing is removed from the new one
    EXPECT_EQ(board.cells, new_level);
    EXPECT_EQ(board.rows_marked, 0);
}

TEST_F(GameTest, WithoutHighlightTheLevelNeverChanges) {
    g().settings.level_mode = 1;
    g().settings.highlight_mode = 0;
    g().NewGame();
    Board& board = g().boards[0];
    // Without highlight the four full rows go within LockPiece, which leaves the well empty for
    // the next round. Five rounds give 5 * 4 = 20 rows.
    for (int round = 0; round < 5; ++round) {
        FillBelowExceptColumnZero(board, 16);
        ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    }
    EXPECT_EQ(board.rows, 20);
    EXPECT_EQ(board.level, 0);
}

// A landing passes on one row fewer than it completes: three rows give two penalty rows, one row
// gives none. The marker block at row 19 must therefore end up at row 17, above two rows with two
// free cells each.
TEST_F(GameTest, LocalPenaltyPushesTheOtherStackUpAtOnceInBothRemovalModes) {
    for (int highlight : {0, 1}) {
        g().settings.num_players = 2;
        g().settings.penalty_free = 2;
        g().settings.highlight_mode = highlight;
        g().NewGame();
        Board& right = g().boards[1];
        right.Cell(3, 19) = kRed;
        FillBelowExceptColumnZero(g().boards[0], 17);  // three rows
        ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
        EXPECT_EQ(right.Cell(3, 17), kRed) << highlight;
        EXPECT_EQ(EmptyIn(right, 18), 2);
        EXPECT_EQ(EmptyIn(right, 19), 2);
        EXPECT_EQ(EmptyIn(right, 16), 10);

        // A new game also discards the rows still marked in highlight mode, so the second half
        // starts from clean wells in both modes.
        g().NewGame();
        FillBelowExceptColumnZero(g().boards[0], 19);  // one row: no penalty
        ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
        EXPECT_EQ(FilledCells(g().boards[1]), 0);
    }
}

// Four completed rows would be worth three penalty rows, so an empty second board shows that
// nothing was passed on, first because one player plays alone and then because the penalty setting
// is off.
TEST_F(GameTest, SinglePlayHasNoPenaltyAndPenaltyOffSendsNothing) {
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 16);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    EXPECT_EQ(FilledCells(g().boards[1]), 0);

    g().settings.num_players = 2;
    g().settings.penalty = 0;
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 16);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    EXPECT_EQ(FilledCells(g().boards[1]), 0);
}

TEST_F(GameTest, PenaltyRowsLiftTheFallingPieceInsteadOfBuryingIt) {
    g().settings.num_players = 2;
    g().NewGame();
    Board& right = g().boards[1];
    right.current = At(kKindO, 0, 0, 17);  // resting on the floor, cells in rows 18 and 19
    FillBelowExceptColumnZero(g().boards[0], 17);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    EXPECT_TRUE(right.IsFree(right.current));
    // Two penalty rows push up from below, so the piece moves from row 17 to 15 and its cells from
    // rows 18 and 19 to 16 and 17, just above the new rows.
    EXPECT_EQ(right.current.row, 15);
}

TEST_F(GameTest, NetworkPenaltyGoesOutAtOnceWithoutHighlight) {
    Connect();
    g().settings.highlight_mode = 0;
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 16);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    // The landing gives 4 rows, 1 piece, level 0 and speed 19; the score is read from the board
    // because its amount is not the point here.
    const std::string stats = "stats " + std::to_string(g().boards[0].score) + " 4 1 0 19";
    // Four rows make a penalty of three. The order is part of the check, and NewGame itself sends
    // nothing, so the list holds the landing's messages alone.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"penalty 3", "board", stats, "piece 1"}));
}

// With highlight on, the landing marks the rows and keeps the penalty in pending_penalty. The next
// tick removes the rows, sends the resulting board and after it the penalty, then clears the
// pending count.
TEST_F(GameTest, NetworkPenaltyWaitsForTheHighlightTickAndFollowsTheBoard) {
    Connect();
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 16);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    ASSERT_EQ(link.sent.size(), 2u);  // the board goes out with the removal
    EXPECT_EQ(link.sent[0].rfind("stats", 0), 0u);
    EXPECT_EQ(link.sent[1], "piece 1");
    link.sent.clear();
    g().Tick();
    // At least two rather than exactly two, because the same tick may send more after the removal.
    ASSERT_GE(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0], "board");
    EXPECT_EQ(link.sent[1], "penalty 3");
    EXPECT_EQ(g().boards[0].pending_penalty, 0);
}

TEST_F(GameTest, ASecondLandingBeforeTheRemovalTickKeepsTheFirstPenalty) {
    Connect();
    g().NewGame();
    Board& board = g().boards[0];
    FillBelowExceptColumnZero(board, 17);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));  // rows 16..19: three complete
    // Another bar lands on the marked rows before the tick and completes rows 14 and 15.
    for (int row : {14, 15}) {
        // Rows 14 and 15 lack just column 0, so a bar over rows 12 to 15 completes these two and
        // leaves its upper two cells standing.
        for (int column = 1; column < kBoardColumns; ++column) {
            board.Cell(column, row) = kRed;
        }
    }
    link.sent.clear();
    ASSERT_TRUE(g().LockPiece(0, At(kKindI, 1, -1, 12)));
    // The second landing has to send what the first one left waiting before it can store a penalty
    // of its own. The 2 belongs to the first landing, three rows less one; the second completes
    // two rows and would give 1.
    EXPECT_EQ(link.sent[0], "board");
    EXPECT_EQ(link.sent[1], "penalty 2");
    // Two landings can mark rows before one tick, so the list of marked rows must still respect
    // its capacity.
    EXPECT_LE(board.marked_count, kMaxMarkedRows);
    g().Tick();
    // Both landings count in full: 3 + 2 rows.
    EXPECT_EQ(board.rows, 5);
}

// PlayerAction returns false when the piece stays as it was, but true for a Down that cannot step
// any further, because that press lands the piece and brings up the next one.
TEST_F(GameTest, RefusedMovesKeepThePieceAndDownOntoTheStackLandsInPlace) {
    g().NewGame();
    Board& board = g().boards[0];
    board.current = At(kKindI, 1, -1, 0);  // vertical bar against the left wall
    EXPECT_FALSE(g().PlayerAction(0, kActionLeft));
    EXPECT_EQ(board.current, At(kKindI, 1, -1, 0));
    EXPECT_FALSE(g().PlayerAction(0, kActionRotate));  // flat it would reach column -1
    EXPECT_EQ(board.current.rotation, 1);
    board.Cell(0, 19) = kRed;
    board.current = At(kKindI, 1, -1, 15);  // rows 15..18, resting on the block
    const Piece next = board.next;
    EXPECT_TRUE(g().PlayerAction(0, kActionDown));
    EXPECT_EQ(board.Cell(0, 15), BLOCK_COLOURS[1]);
    EXPECT_EQ(board.Cell(0, 18), BLOCK_COLOURS[1]);
    EXPECT_EQ(board.current, next);
}

TEST_F(GameTest, TheNetworkMirrorAndBoardsOutOfPlayNeverMove) {
    g().NewGame();
    const Piece right = g().boards[1].current;
    EXPECT_FALSE(g().PlayerAction(1, kActionDrop));  // single play: board 1 is not in play
    Connect();
    // Set after connecting, to show that the connection outweighs the player count: board 1
    // mirrors the peer and takes no local moves even with two players chosen.
    g().settings.num_players = 2;
    EXPECT_FALSE(g().PlayerAction(1, kActionLeft));
    EXPECT_FALSE(g().PlayerAction(-1, kActionLeft));
    EXPECT_TRUE(g().HandleKey(331, 37));  // Left moves board 0 by the single set, never the mirror
    EXPECT_EQ(g().boards[1].current, right);
    EXPECT_EQ(g().boards[1].pieces, 0);
}

// With animation off the whole fall and the landing happen inside PlayerAction, so the dropping
// flag is already 0 when it returns and no tick is needed.
TEST_F(GameTest, InstantDropLandsWithinTheKeyPress) {
    g().settings.animation = 0;
    g().NewGame();
    Board& board = g().boards[0];
    board.current = At(kKindO, 0, 4, -4);
    g().PlayerAction(0, kActionDrop);
    EXPECT_EQ(board.pieces, 1);
    EXPECT_EQ(board.Cell(5, 19), BLOCK_COLOURS[1]);
    EXPECT_EQ(g().dropping[0], 0);
}

TEST_F(GameTest, AnimatedDropFallsOneRowPerTickWhileOtherActionsWork) {
    g().settings.animation = 1;
    g().NewGame();
    Board& board = g().boards[0];
    board.current = At(kKindO, 0, 4, -4);
    g().PlayerAction(0, kActionDrop);
    // The key press itself takes the first step, from row -4 to -3; the ticks take the rest.
    EXPECT_EQ(board.current.row, -3);
    EXPECT_EQ(g().dropping[0], 1);
    g().Tick();
    EXPECT_EQ(board.current.row, -2);
    EXPECT_TRUE(g().PlayerAction(0, kActionLeft));
    EXPECT_EQ(board.current.column, 3);
    int ticks = 0;
    // The limit of 40 ticks keeps a drop that fails to end from hanging the test; the well has
    // just 20 rows.
    while (g().dropping[0] != 0 && ticks < 40) {
        g().Tick();
        ++ticks;
    }
    EXPECT_EQ(board.pieces, 1);
    EXPECT_EQ(board.Cell(4, 19), BLOCK_COLOURS[1]);
    EXPECT_GT(ports.repaints, ticks);  // every animated step repaints at once
}

// At speed 3 the piece steps on every third tick, so nine ticks move it three rows. The pause
// stops the steps but not the counter, and 9 + 9 = 18 is a multiple of 3, which brings it back to
// 0.
TEST_F(GameTest, GravityStepsEverySpeedTicksAndNotWhilePaused) {
    g().NewGame();
    Board& board = g().boards[0];
    board.speed = 3;
    const int32_t start = board.current.row;
    for (int tick = 0; tick < 9; ++tick) {
        g().Tick();
    }
    EXPECT_EQ(board.current.row, start + 3);
    g().settings.paused = 1;
    for (int tick = 0; tick < 9; ++tick) {
        g().Tick();
    }
    EXPECT_EQ(board.current.row, start + 3);
    EXPECT_EQ(board.fall_ticks, 0);  // kept counting: 18 ticks
}

// Gravity has to act on the board directly. If it went through the bound keys, this binding would
// toggle the pause or move the wrong player's piece.
TEST_F(GameTest, GravityIgnoresHowTheDownKeyIsBound) {
    g().settings.num_players = 2;
    g().NewGame();
    // Player 2's Down key is P and player 1's Down key is the same as player 2's.
    g().keys.sets[kKeySetPlayer2][kActionDown] = {kPauseKeyCode, 25};
    g().keys.sets[kKeySetPlayer1][kActionDown] = {kPauseKeyCode, 25};
    // Too slow to step within the single tick, while speed 1 on the other board makes it step on
    // that tick.
    g().boards[0].speed = 100;
    g().boards[1].speed = 1;
    const int32_t left = g().boards[0].current.row;
    const int32_t right = g().boards[1].current.row;
    g().Tick();
    EXPECT_EQ(g().settings.paused, 0);
    EXPECT_EQ(g().boards[0].current.row, left);
    EXPECT_EQ(g().boards[1].current.row, right + 1);
}

TEST_F(GameTest, KeysMoveOnlyTheFirstMatchingBoardAndPTogglesThePause) {
    g().settings.num_players = 2;
    g().NewGame();
    // Both players now share one Left key; the search stops at player 1's set, so one press cannot
    // move two pieces.
    g().keys.sets[kKeySetPlayer2][kActionLeft] = g().keys.sets[kKeySetPlayer1][kActionLeft];
    const KeyBinding left = g().keys.sets[kKeySetPlayer1][kActionLeft];
    const int32_t column0 = g().boards[0].current.column;
    const int32_t column1 = g().boards[1].current.column;
    EXPECT_TRUE(g().HandleKey(left.data, left.code));
    EXPECT_EQ(g().boards[0].current.column, column0 - 1);
    EXPECT_EQ(g().boards[1].current.column, column1);

    // The result tells whether a piece was moved, so the pause key returns false although it
    // changes the setting.
    EXPECT_FALSE(g().HandleKey(25, kPauseKeyCode));
    EXPECT_EQ(g().settings.paused, 1);
    EXPECT_FALSE(g().HandleKey(left.data, left.code));
    EXPECT_EQ(g().boards[0].current.column, column0 - 1);
    g().HandleKey(25, kPauseKeyCode);
    EXPECT_EQ(g().settings.paused, 0);

    // After the end of a game the key is ignored, while the command calls TogglePause directly and
    // is not held back.
    g().game_over = 1;
    g().HandleKey(25, kPauseKeyCode);
    EXPECT_EQ(g().settings.paused, 0);
    g().TogglePause();  // the Pause command still works
    EXPECT_EQ(g().settings.paused, 1);
}

// Checks an invariant: after any action and tick, the stored ghost equals one computed anew from
// the current piece and well. The modes alternate, so both immediate and delayed removal are
// covered.
TEST_F(GameTest, GhostStaysCurrentThroughRandomPlay) {
    g().settings.num_players = 2;
    g().settings.ghost = 1;
    g().random.Seed(8);
    // A generator of its own for the actions, so that choosing them does not change which pieces
    // the game draws.
    PieceRandom script(21);
    for (int round = 0; round < 3; ++round) {
        g().settings.highlight_mode = round % 2;
        g().NewGame();
        for (int step = 0; step < 3000 && g().game_over == 0; ++step) {
            const int board = script.Next() % 2;
            g().PlayerAction(board, static_cast<KeyAction>(script.Next() % kKeyActions));
            g().Tick();
            for (int b = 0; b < kBoards; ++b) {
                // Works on a copy, because computing the ghost on the game's own board would
                // repair a stale one and hide the error.
                Board fresh = g().boards[b];
                fresh.ComputeGhost(fresh.current);
                ASSERT_EQ(g().boards[b].ghost, fresh.ghost)
                    << "round " << round << " step " << step;
            }
        }
    }
}

TEST_F(GameTest, GhostFollowsTheStackWhenMarkedRowsGoAndPenaltyRowsCome) {
    g().settings.num_players = 2;
    g().settings.ghost = 1;
    g().NewGame();
    auto expect_fresh_ghosts = [this](const char* when) {
        for (int b = 0; b < kBoards; ++b) {
            Board fresh = g().boards[b];
            fresh.ComputeGhost(fresh.current);
            EXPECT_EQ(g().boards[b].ghost, fresh.ghost) << when << ", board " << b;
        }
    };
    // The bar completes rows 17 to 19. The ghost of the next piece first rests above these marked
    // rows and must come down by three when they go, while the two penalty rows raise the ghost on
    // the other board.
    FillBelowExceptColumnZero(g().boards[0], 17);
    g().boards[0].current = At(kKindI, 1, -1, -4);
    g().boards[0].next = At(kKindO, 0, 0, -4);  // lands on the bar's column after removal
    g().PlayerAction(0, kActionDrop);
    ASSERT_EQ(g().boards[0].rows_marked, 1);
    expect_fresh_ghosts("after the penalty");
    g().boards[0].speed = 1000;  // no gravity step to hide a stale ghost
    g().boards[1].speed = 1000;
    g().Tick();
    ASSERT_EQ(g().boards[0].rows_marked, 0);
    expect_fresh_ghosts("after the removal");
}

TEST_F(GameTest, PausedGameStillRemovesMarkedRows) {
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 19);
    ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
    EXPECT_EQ(g().boards[0].rows_marked, 1);
    g().settings.paused = 1;
    g().Tick();
    EXPECT_EQ(g().boards[0].rows_marked, 0);
    // The bar had four cells; the one in row 19 went with the completed row.
    EXPECT_EQ(FilledCells(g().boards[0]), 3);
    EXPECT_EQ(ports.beeps, (std::vector<BeepKind>{BeepKind::kAsterisk}));
}

// The penalty shifts the stack while a row in it is marked, so the mark has to move along: marked
// row 19 becomes row 18, and the tick must remove that one and keep the new row 19.
TEST_F(GameTest, PenaltyArrivingWhileRowsAreMarkedRemovesOnlyTheMarkedRows) {
    // Player 2's landing (or the peer's penalty) comes within the tick of player 1's marking.
    const struct {
        const char* name;
        bool network;
    } cases[] = {{"two players", false}, {"network", true}};
    for (const auto& c : cases) {
        // Replaced before Connect, because the links and the network state are set on the game
        // object itself.
        game = std::make_unique<Game>(nullptr, &ports);
        g().settings.penalty_free = 2;
        if (c.network) {
            Connect();
        } else {
            g().settings.num_players = 2;
        }
        g().NewGame();
        Board& left = g().boards[0];
        FillBelowExceptColumnZero(left, 19);
        left.Cell(5, 18) = kRed;
        ASSERT_TRUE(g().LockPiece(0, BarInColumnZero()));
        ASSERT_EQ(left.rows_marked, 1) << c.name;
        if (c.network) {
            g().ReceivePenalty(1);
        } else {
            // Two completed rows on board 1 send one penalty row, the same amount as the network
            // case receives.
            FillBelowExceptColumnZero(g().boards[1], 18);
            ASSERT_TRUE(g().LockPiece(1, BarInColumnZero()));
        }
        g().Tick();
        EXPECT_EQ(std::count(left.cells.begin(), left.cells.end(), HIGHLIGHT_BLOCK), 0) << c.name;
        EXPECT_EQ(EmptyIn(left, 19), 2) << c.name;  // the penalty row stays
        EXPECT_EQ(left.Cell(5, 18), kRed) << c.name;
        // The bar's three remaining cells stood in rows 16 to 18, rose to 15 to 17 with the
        // penalty, and came back down when the marked row below them was removed.
        EXPECT_EQ(left.Cell(0, 16), BLOCK_COLOURS[1]) << c.name;  // the bar, one row removed
        EXPECT_EQ(left.Cell(0, 15), 0) << c.name;
    }
}

TEST_F(GameTest, TwoPlayerTopOutMakesTheOtherTheWinnerAndOffersBothResults) {
    g().settings.num_players = 2;
    g().NewGame();
    g().boards[0].score = 500;
    g().boards[1].score = 300;
    FillBelowExceptColumnZero(g().boards[1], 4);
    // The bar covers rows -1 to 2. LockPiece returns false when the landing ends the game, and by
    // then the winner, the counters and the name prompts have been dealt with.
    EXPECT_FALSE(g().LockPiece(1, At(kKindI, 1, -1, -1)));  // reaches row 0
    EXPECT_EQ(g().game_over, 1);
    EXPECT_EQ(g().boards[0].winner, 1);
    EXPECT_EQ(g().boards[1].winner, 0);
    EXPECT_EQ(g().high_scores.dual_1, 1);
    EXPECT_EQ(g().high_scores.dual_2, 0);
    ASSERT_EQ(ports.prompts.size(), 2u);
    EXPECT_EQ(ports.prompts[0].player, 1);
    EXPECT_EQ(ports.prompts[0].rank, 1);
    EXPECT_EQ(ports.prompts[1].player, 2);
    EXPECT_EQ(ports.prompts[1].rank, 2);  // ranked on the table as player 1 left it
    EXPECT_EQ(ports.high_score_views, 1);
    EXPECT_EQ(ports.beeps.back(), BeepKind::kExclamation);
}

// The two parts are separate: a qualifying score opens the dialog and then the table even if the
// name is refused, but nothing is entered. A score of 0 qualifies for no place, so the number of
// views stays at 1.
TEST_F(GameTest, CancelledNameEntryLeavesTheTableButShowsIt) {
    ports.confirm_name = false;
    g().NewGame();
    g().boards[0].score = 150;
    g().EndGame();
    EXPECT_EQ(g().high_scores.entries[0].score, 0);
    EXPECT_EQ(ports.high_score_views, 1);
    g().boards[0].score = 0;
    g().EndGame();  // nothing qualifies: no dialog
    EXPECT_EQ(ports.high_score_views, 1);
}

TEST_F(GameTest, ALevelPastTheWellFillsItAndTheLandingEndsTheGame) {
    g().settings.level_mode = 1;
    g().settings.level_rows = 5;
    g().settings.level_start = 19;
    g().NewGame();
    Board& board = g().boards[0];
    // Start level 19 has filled 19 rows, which would end the game for another reason. The well is
    // emptied so that just the change of level can do it.
    board.cells.fill(0);
    board.rows = 4;
    FillBelowExceptColumnZero(board, 19);
    EXPECT_FALSE(g().LockPiece(0, BarInColumnZero()));
    // The fifth row reaches level_rows and raises the level to 20, which generates as many rows as
    // the well has. The bar itself lands at the bottom, so the full new well is what makes
    // LockPiece return false.
    EXPECT_EQ(board.level, 20);
    EXPECT_EQ(g().game_over, 1);
}

// A link is set but SetNetworkState was not called, so even the direct send calls must stay quiet.
TEST_F(GameTest, SendsNothingUnlessConnected) {
    g().SetLink(kServerSendLink, &link);
    g().NewGame();
    g().PlayerAction(0, kActionLeft);
    g().SendSettings(true);
    g().SendProgress(true);
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(GameTest, MovesSendTheCurrentPieceAndTheAidsButDropsDoNot) {
    Connect();
    g().settings.ghost = 1;
    g().NewGame();
    g().PlayerAction(0, kActionLeft);  // accepted
    g().boards[0].current.column = -1;
    g().boards[0].current.kind = kKindO;
    g().PlayerAction(0, kActionLeft);  // refused: still sent
    // Two moves with the same three messages: the current piece, the next piece, and the ghost as
    // piece 2, which is sent because ghost is on. Sending after a refused move as well keeps the
    // mirror in step.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"piece 0", "piece 1", "piece 2", "piece 0",
                                                   "piece 1", "piece 2"}));
    link.sent.clear();
    // Keeps the drop from landing within the key press, since a landing would send messages of its
    // own.
    g().settings.animation = 1;
    g().PlayerAction(0, kActionDrop);
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(GameTest, ServerStartsTheNetworkGameOnTheEleventhTick) {
    g().settings.speed_initial = 1000;  // clamped to 19 by the receive path, not here
    Connect(kRoleServer);
    // Connecting as server just marks the start as pending; a client leaves the flag at 0 and
    // waits for the server's settings.
    EXPECT_EQ(g().net_start_pending, 1);
    for (int tick = 0; tick < 10; ++tick) {
        g().Tick();
    }
    // No game runs before the first start, so game_over is 1 from construction and the tenth tick
    // has not changed it.
    EXPECT_EQ(g().game_over, 1);
    g().Tick();
    EXPECT_EQ(g().game_over, 0);
    EXPECT_EQ(g().net_start_pending, 0);
    // The settings go first because they carry the start request; the board, figures and pieces
    // that follow describe the game just begun.
    ASSERT_EQ(link.sent.size(), 5u);
    EXPECT_EQ(link.sent[0], "settings start 1 over 0 paused 0");
    EXPECT_EQ(link.sent[1], "board");
    EXPECT_EQ(link.sent[2].rfind("stats", 0), 0u);
    EXPECT_EQ(link.sent[3], "piece 0");
    EXPECT_EQ(link.sent[4], "piece 1");
    EXPECT_EQ(ports.reloads, 1);
}

// Both sides' mirrors are right from the start: the side that is asked to start answers
// with its new board, and the side that starts sends its own.
TEST_F(GameTest, AStartSendsTheNewBoardFromBothSides) {
    Connect(kRoleClient);
    SharedSettings start;
    start.start = 1;
    // Received settings replace the local ones, so the preview must be switched on here for the
    // next piece to appear among the messages.
    start.preview = 1;
    start.speed_initial = 19;
    g().ReceiveSettings(start);
    EXPECT_EQ(g().game_over, 0);
    // The answer holds no settings message: one that asked for a start would make the peer begin
    // again.
    ASSERT_EQ(link.sent.size(), 4u);
    EXPECT_EQ(link.sent[0], "board");
    EXPECT_EQ(link.sent[1].rfind("stats", 0), 0u);
    EXPECT_EQ(link.sent[2], "piece 0");
    EXPECT_EQ(link.sent[3], "piece 1");
    link.sent.clear();
    g().StartGame();
    ASSERT_EQ(link.sent.size(), 5u);
    EXPECT_EQ(link.sent[0], "settings start 1 over 0 paused 0");
    EXPECT_EQ(link.sent[1], "board");
}

TEST_F(GameTest, LostConnectionClearsTheClientMarkAndPicksTheLink) {
    RecordingLink server_link;
    g().SetLink(kServerSendLink, &server_link);
    g().SetLink(kClientSendLink, &link);
    g().client_on = 1;
    g().SetNetworkState(1, kRoleClient);
    EXPECT_EQ(g().active_link, &link);
    EXPECT_EQ(g().net_start_pending, 0);
    g().SetNetworkState(0, kRoleClient);
    EXPECT_EQ(g().client_on, 0);
    EXPECT_EQ(g().net_connected, 0);
    g().SetNetworkState(1, kRoleServer);
    EXPECT_EQ(g().active_link, &server_link);
    // Removing the link in use falls back to the silent one at once. It also takes the pointer to
    // server_link out of the game, which outlives this local variable.
    g().SetLink(kServerSendLink, nullptr);
    EXPECT_EQ(g().active_link, &NetLink::Silent());
}

// The win is counted on the change from a running game to an ended one. The second message finds
// the game already over, so its pause is taken over but the counter stays.
TEST_F(GameTest, RemoteTopOutCountsOneWinAndLaterSettingsCountNoMore) {
    Connect(kRoleClient);
    g().NewGame();
    SharedSettings shared;
    shared.game_over = 1;
    shared.preview = 1;
    shared.speed_initial = 19;
    g().ReceiveSettings(shared);
    EXPECT_EQ(g().boards[0].winner, 1);
    EXPECT_EQ(g().high_scores.network_wins, 1);
    shared.paused = 1;  // the peer pauses after its game ended: still game_over 1
    g().ReceiveSettings(shared);
    EXPECT_EQ(g().high_scores.network_wins, 1);
    EXPECT_EQ(g().settings.paused, 1);
}

// A message without a start may change settings, such as the pause, but leaves an ended game
// ended. An explicit start begins a new one, and the loss from the top-out stays counted once.
TEST_F(GameTest, ALateSettingsMessageDoesNotReviveAnEndedGame) {
    Connect(kRoleClient);
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 4);
    EXPECT_FALSE(g().LockPiece(0, At(kKindI, 1, -1, -1)));
    SharedSettings shared;  // sent by the peer before our game-over reached it
    shared.paused = 1;
    shared.speed_initial = 19;
    g().ReceiveSettings(shared);
    EXPECT_EQ(g().game_over, 1);
    EXPECT_EQ(g().settings.paused, 1);
    shared.start = 1;
    g().ReceiveSettings(shared);
    EXPECT_EQ(g().game_over, 0);
    EXPECT_EQ(g().high_scores.network_loses, 1);
}

TEST_F(GameTest, LocalTopOutInNetworkPlayTellsThePeerAndCountsALoss) {
    Connect(kRoleClient);
    g().NewGame();
    FillBelowExceptColumnZero(g().boards[0], 4);
    link.sent.clear();
    EXPECT_FALSE(g().LockPiece(0, At(kKindI, 1, -1, -1)));
    // Sent last, so the peer learns of the end after the other messages of the landing.
    EXPECT_EQ(link.sent.back(), "settings start 0 over 1 paused 0");
    EXPECT_EQ(g().high_scores.network_loses, 1);
    ASSERT_EQ(ports.prompts.size(), 1u);  // only the local board is offered
    EXPECT_EQ(ports.prompts[0].player, 1);
}

// Adding one to the largest int32_t would overflow, which is undefined for signed numbers, so the
// counter has to stay where it is. Board 0 loses in both passes, which is why dual_2 and
// network_loses are the ones read.
TEST_F(GameTest, WinCountersFromAHandEditedStoreStopAtTheLargestNumber) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (bool network : {false, true}) {
        game = std::make_unique<Game>(nullptr, &ports);
        HighScoreTable& table = g().high_scores;
        table.dual_1 = table.dual_2 = table.network_wins = table.network_loses = kMax;
        if (network) {
            Connect();
        } else {
            g().settings.num_players = 2;
        }
        g().NewGame();
        FillBelowExceptColumnZero(g().boards[0], 4);
        EXPECT_FALSE(g().LockPiece(0, At(kKindI, 1, -1, -1)));
        EXPECT_EQ(network ? table.network_loses : table.dual_2, kMax);
    }
}

TEST_F(GameTest, ReceivedSettingsAreTakenOverSanitizedAndStartAGame) {
    // Filled by position, so the values follow the member order of SharedSettings and must be
    // adjusted when a member is added or moved. Several, such as 40, -3 and -9, are out of range
    // on purpose.
    SharedSettings shared{1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 40, -3, 0, 25, -9};
    g().ReceiveSettings(shared);
    const GameSettings& s = g().settings;
    EXPECT_EQ(s.paused, 1);
    EXPECT_EQ(s.ghost, 1);
    EXPECT_EQ(s.level_mode, 1);
    EXPECT_EQ(s.level_free, 1);
    EXPECT_EQ(s.level_rows, 5);
    // The highest start that leaves a row free: level 20 would fill the whole well.
    EXPECT_EQ(s.level_start, 19);
    EXPECT_EQ(s.penalty_free, 1);
    EXPECT_EQ(s.speed_initial, 1);
    EXPECT_EQ(s.speed_final, 1);
    EXPECT_EQ(s.speed_pieces, 1);
    EXPECT_EQ(g().game_over, 0);  // started
    EXPECT_EQ(g().boards[0].level, 19);
}

TEST_F(GameTest, GhostSwitchedOnByThePeerIsUpToDateAtOnce) {
    Connect(kRoleClient);
    g().NewGame();
    SharedSettings shared;
    shared.ghost = 1;
    shared.speed_initial = 19;
    g().ReceiveSettings(shared);
    const Board& board = g().boards[0];
    Piece landing = board.current;
    // Finds the landing place independently of ComputeGhost: step down until the piece leaves the
    // well or hits a block, then go back one row. No tick or move has happened since the message,
    // so the ghost must have been computed on receipt.
    while (board.Fits(landing) && board.IsFree(landing)) {
        landing.MoveDown();
    }
    landing.MoveUp();
    EXPECT_EQ(board.ghost, landing);
}

TEST_F(GameTest, ReceivedPiecesAreCheckedBeforeTheyReplaceTheMirror) {
    Board& remote = g().boards[1];
    // The arguments are slot, kind, rotation, block, column and row. Rotation 6 wraps to 6 - 4 =
    // 2, and the cells come from the local template for the kind, as the message carries none.
    g().ReceivePiece(kSlotCurrent, kKindL, 6, 133, 2, 7);
    EXPECT_EQ(remote.current.kind, kKindL);
    EXPECT_EQ(remote.current.rotation, 2);
    EXPECT_EQ(remote.current.cells, PieceTemplates()[kKindL].cells);
    EXPECT_EQ(remote.current.column, 2);
    EXPECT_EQ(remote.current.block, 133);
    const Piece before = remote.current;
    // A kind outside 0 to 6 or a slot outside 0 to 2 has no sensible replacement, so the whole
    // message is dropped and the mirror keeps its piece.
    g().ReceivePiece(kSlotCurrent, 7, 0, 133, 2, 7);
    g().ReceivePiece(kSlotCurrent, -1, 0, 133, 2, 7);
    g().ReceivePiece(3, kKindO, 0, 133, 2, 7);
    EXPECT_EQ(remote.current, before);
    // Rotation -1 must wrap to 3, where a plain remainder in C++ would give -1. The extreme
    // position is tolerated as long as Fits can reject it.
    g().ReceivePiece(kSlotGhost, kKindO, -1, 999, INT32_MAX, INT32_MIN);
    EXPECT_EQ(remote.ghost.rotation, 3);
    EXPECT_TRUE(IsKnownBlock(remote.ghost.block));
    EXPECT_FALSE(remote.Fits(remote.ghost));
    g().ReceivePiece(kSlotNext, kKindS, 1, 130, 0, 0);
    EXPECT_EQ(remote.next.kind, kKindS);
}

TEST_F(GameTest, ReceivedPenaltyIsCappedAndAnsweredWithTheBoard) {
    Connect();
    g().NewGame();
    struct Case {
        int32_t count, penalty_free, rows, holes;
    };
    // In turn: a normal penalty, a count capped at the 20 rows of the well, a negative count taken
    // as none, and a free-cell setting capped at the row's 10 cells, which leaves the row empty.
    // The board is sent back in every case, even if nothing changed.
    const Case cases[] = {{2, 3, 2, 3}, {100, 2, 20, 2}, {-5, 2, 0, 0}, {1, 40, 1, 10}};
    for (const Case& c : cases) {
        g().boards[0].cells.fill(0);
        g().settings.penalty_free = c.penalty_free;  // as a hand-edited value would be
        link.sent.clear();
        g().ReceivePenalty(c.count);
        for (int row = 0; row < kBoardRows; ++row) {
            EXPECT_EQ(EmptyIn(g().boards[0], row), row >= kBoardRows - c.rows ? c.holes : 10);
        }
        EXPECT_EQ(link.sent, std::vector<std::string>{"board"});
    }
}

TEST_F(GameTest, ReceivedBoardAndStatsReplaceTheMirror) {
    std::array<int32_t, kBoardCells> cells{};
    // Cells are stored column by column, 20 to a column: index 19 is the bottom of column 0, and
    // index 199 = 9 * 20 + 19 is the bottom of column 9. The unknown value 5 is replaced by a
    // known block.
    cells[0] = 130;
    cells[19] = 5;
    cells[199] = HIGHLIGHT_BLOCK;
    g().boards[1].dirty = 0;
    g().ReceiveBoard(cells);
    EXPECT_EQ(g().boards[1].Cell(0, 0), 130);
    EXPECT_EQ(g().boards[1].Cell(0, 19), BLOCK_COLOURS[0]);
    EXPECT_EQ(g().boards[1].Cell(9, 19), HIGHLIGHT_BLOCK);
    EXPECT_EQ(g().boards[1].dirty, 1);
    g().boards[1].dirty = 0;
    // The order is score, pieces, rows, level, speed; the negative speed becomes 0.
    g().ReceiveStats({1200, 33, 12, 2, -7});
    EXPECT_EQ(g().boards[1].dirty, 1);
    EXPECT_EQ(g().boards[1].score, 1200);
    EXPECT_EQ(g().boards[1].pieces, 33);
    EXPECT_EQ(g().boards[1].rows, 12);
    EXPECT_EQ(g().boards[1].level, 2);
    EXPECT_EQ(g().boards[1].speed, 0);
}

TEST_F(GameTest, AMirrorThatBecomesTheSecondPlayerKeepsCountingAfterExtremePeerFigures) {
    g().settings.num_players = 2;  // chosen before the connection
    Connect();
    g().NewGame();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    g().ReceiveStats({kMax, kMax, kMax, kMax, kMax});
    // From here on board 1 is no longer a mirror but player 2's own board, and it goes on from the
    // figures the peer sent. A landing adds to them, so the counts must not wrap to negative
    // numbers.
    g().SetNetworkState(0, kRoleServer);  // the peer leaves; the game goes on with two players
    FillBelowExceptColumnZero(g().boards[1], 19);
    ASSERT_TRUE(g().LockPiece(1, BarInColumnZero()));
    EXPECT_GT(g().boards[1].pieces, 0);
    EXPECT_GT(g().boards[1].rows, 0);
}

// Without a connection, board 1 belongs to player 2 as long as two play, so messages that still
// arrive must be dropped. The penalty is the one that would hit board 0.
TEST_F(GameTest, LeftoverMessagesNeverChangeALocalGame) {
    g().settings.num_players = 2;
    g().NewGame();
    const std::array<Board, kBoards> before = g().boards;
    std::array<int32_t, kBoardCells> cells{};
    cells.fill(130);
    g().ReceiveBoard(cells);
    g().ReceivePiece(kSlotCurrent, kKindO, 0, 130, 0, 10);
    g().ReceiveStats({1, 2, 3, 4, 5});
    g().ReceivePenalty(5);
    EXPECT_EQ(g().boards[0].cells, before[0].cells);
    EXPECT_EQ(g().boards[1].cells, before[1].cells);
    EXPECT_EQ(g().boards[1].current, before[1].current);
    EXPECT_EQ(g().boards[1].score, before[1].score);
    g().settings.num_players = 1;  // single play: board 1 is free to show what arrives
    g().ReceiveBoard(cells);
    EXPECT_EQ(g().boards[1].cells, cells);
}

TEST_F(GameTest, SpecialPieceMakesTheThirdPieceABar) {
    g().NewGame();
    g().SpecialPiece(1);
    // There is no board 5, so this call must do nothing, while board 1 is accepted even in single
    // play.
    g().SpecialPiece(5);
    EXPECT_EQ(g().boards[1].third.kind, kKindI);
    EXPECT_EQ(g().boards[1].third.cells, PieceTemplates()[kKindI].cells);
}

TEST(GameStore, LoadsAtConstructionAndSavesAtDestruction) {
    MemoryStore store;
    store.WriteInt("Settings", "paused", 1);
    store.WriteInt("Settings", "num_players", 9);
    {
        Game game(&store, nullptr);
        EXPECT_EQ(game.settings.paused, 1);
        // The stored 9 is out of range and is replaced on loading; the corrected value is what
        // gets saved later.
        EXPECT_EQ(game.settings.num_players, 1);
        game.NewGame();
        EXPECT_EQ(game.settings.paused, 1);  // the first game starts paused
        game.high_scores.dual_2 = 4;
    }
    EXPECT_EQ(store.ReadInt("HighScores", "dual_2", 0), 4);
    EXPECT_EQ(store.ReadInt("Settings", "num_players", 0), 1);
    // The total number of saved values, so this changes whenever a stored setting, key or score
    // field is added or removed.
    EXPECT_EQ(store.values.size(), 98u);
}

TEST(GameStore, SeedsTheGeneratorFromTheClockPort) {
    RecordingPorts ports;
    ports.now_seconds = 1700000000;
    Game game(nullptr, &ports);
    PieceRandom mirror(1700000000u);
    // The constructor already draws pieces, before any NewGame, and the first draw after seeding
    // is board 0's current piece.
    EXPECT_EQ(game.boards[0].current, RandomPiece(mirror));
}

}  // namespace
