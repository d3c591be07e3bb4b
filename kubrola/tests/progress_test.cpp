/*
 * Plays the falling-block rules through tick() with hand-written clock values, scripted keys and
 * recorded sounds, so that results do not depend on real time. A test arranges the shared game
 * state, ticks it at rising times and then compares state, screen and sound list. Many tests hold
 * the piece still first, so that landing points and piece draws do not disturb what they measure.
 * Tests of chance force the next random word and replay the expected draws on a copy of the
 * generator. That makes the order and number of draws part of what is checked.
 */
#include "game/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "doubles/random_control.h"
#include "doubles/recording_audio.h"
#include "doubles/scripted_held_keys.h"
#include "game/animation.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

// Fall speeds below this rate give a quotient under one, which still moves one row per step event,
// so most tests see single-row steps.
constexpr float kFps = 60.0f;

// The remaining cell fields keep their defaults, so the cube starts without a drop or slide in
// progress.
Cell cubeAt(int column, int row) {
    Cell cell;
    cell.column = column;
    cell.row = row;
    return cell;
}

// Base for the tests that need a running game; GoogleTest builds a new object per test, so no
// state leaks between them.
class Progress : public testing::Test {
protected:
    // The order matters: initial values seed the generator and set the step time, then startGame
    // resets score, level and well on top of them. Both use time 0, so later tick times read
    // directly as game seconds.
    void SetUp() override {
        initGameValues(state, 0.0f, 1234);
        startGame(state, 0.0f);
    }

    // Time comes only from the argument, and a test may jump ahead by minutes in one call; state
    // carries over from the previous tick.
    void tickAt(float now, float frameRate = kFps) {
        tick(state, screen, now, frameRate, keys, audio);
    }

    // A falling piece that can neither step nor land: it rests on the floor with its drop still
    // shown, so the rules run without any piece traffic.
    void freezePiece(int column = 1, int row = 19) {
        // An ASSERT inside a helper leaves the helper only, so the calling test goes on after a
        // failed spawn.
        ASSERT_TRUE(state.well.spawn(kSquareKind, column, row, 0));
        for (Cell& cell : state.well.piece) {
            // Landing waits until no cube is marked as dropping. Ticks leave the mark alone;
            // advanceAnimations is what finishes a drop.
            cell.dropping = true;
        }
    }

    // Columns count from 1, so the default hole of 0 matches none and the row is filled
    // completely.
    void fillRow(int row, int hole = 0) {
        for (int column = 1; column <= kWellColumns; ++column) {
            if (column != hole) {
                ASSERT_TRUE(state.well.landed.pushBack(cubeAt(column, row)));
            }
        }
    }

    GameState state;
    // Tests set this to choose the screen, and tick changes it itself when the game ends.
    Screen screen = Screen::Playing;
    RecordingAudio audio;
    ScriptedHeldKeys keys;
};

// Expected level and total score after a tick at the given time; the score is cumulative, so the
// cases must run in order.
struct LevelCase {
    float now;
    int level;
    int score;
};

// The level is whole seconds / 90 + 1, and finishing level n pays 50 * n. At 180.1 s level 2 ends:
// 50 + 100 = 150. At 270.5 s level 3 ends: 150 + 150 = 300.
TEST_F(Progress, LevelsRiseEveryNinetySecondsAndPayTheFinishedLevel) {
    freezePiece();
    for (const LevelCase& c :
         {LevelCase{0.5f, 1, 0}, LevelCase{89.9f, 1, 0}, LevelCase{90.1f, 2, 50},
          LevelCase{179.9f, 2, 50}, LevelCase{180.1f, 3, 150}, LevelCase{270.5f, 4, 300}}) {
        tickAt(c.now);
        EXPECT_EQ(state.gameSeconds, static_cast<int>(c.now)) << c.now;
        EXPECT_EQ(state.level, c.level) << c.now;
        EXPECT_EQ(state.score, c.score) << c.now;
    }
}

TEST_F(Progress, ClockBeforeTheGameStartGivesNoNegativeTimeOrLevel) {
    freezePiece();
    startGame(state, 1000.0f);
    // The clock is 500 s behind the start, so the elapsed time of -500 must be clamped to 0 before
    // the level is derived from it.
    tickAt(500.0f);
    EXPECT_EQ(state.gameSeconds, 0);
    EXPECT_EQ(state.level, 1);
    EXPECT_EQ(state.score, 0);
}

TEST_F(Progress, HugeTimesAndScoresStayWithinTheirRange) {
    freezePiece();
    // The elapsed time is far beyond the int range, so it has to be limited before conversion; the
    // level must still agree with the limited seconds.
    state.gameStartTime = -1.0e30f;
    // Just 10 points remain below the maximum, so even the 50 points for level 1 would overflow
    // unless the sum saturates.
    state.score = std::numeric_limits<std::int32_t>::max() - 10;
    tickAt(0.5f);
    EXPECT_GT(state.gameSeconds, 0);
    EXPECT_EQ(state.level, state.gameSeconds / 90 + 1);
    EXPECT_EQ(state.score, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Progress, OtherScreensOnlyCopyTheFrameRate) {
    for (Screen other : {Screen::MainMenu, Screen::Paused, Screen::GameOver, Screen::HighScores}) {
        screen = other;
        const GameState before = state;
        // On the playing screen 500 s would raise the level and trigger a step event, so unchanged
        // fields show that the rules did not run.
        tickAt(500.0f, 42.0f);
        EXPECT_EQ(state.frameRate, 42.0f);
        EXPECT_EQ(state.gameSeconds, before.gameSeconds);
        EXPECT_EQ(state.lastStepTime, before.lastStepTime);
        EXPECT_EQ(state.well.pieceFalling, before.well.pieceFalling);
        EXPECT_EQ(screen, other);
    }
}

// Negative, NaN and infinite rates are stored as 0. With a rate of 0 a step event moves one row,
// so no later division sees these values.
TEST_F(Progress, UnusableFrameRatesCountAsNotMeasured) {
    for (float rate :
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        tickAt(0.0f, rate);
        EXPECT_EQ(state.frameRate, 0.0f) << rate;
    }
}

TEST_F(Progress, PiecesAreChosenWithDrawsInAFixedOrder) {
    state.nextPieceKind = 0;
    state.nextPieceColour = 0;
    // The copy starts from the same state, so its picks predict the game's draws one by one.
    // Comparing the states afterwards also catches a surplus draw that changed no visible value.
    Random replica = state.random;
    // A preview kind of 0 means none was chosen, so both kinds are drawn. Colour 0 is a valid
    // colour and is taken over without a draw.
    chooseNextPiece(state);
    EXPECT_EQ(state.currentPieceKind, 1 + replica.pick(7));
    EXPECT_EQ(state.nextPieceKind, 1 + replica.pick(7));
    EXPECT_EQ(state.currentPieceColour, 0) << "the initial preview colour is used";
    EXPECT_EQ(state.nextPieceColour, replica.pick(7));
    EXPECT_EQ(state.random.state, replica.state);

    const int previewKind = state.nextPieceKind;
    const int previewColour = state.nextPieceColour;
    // With a valid preview, it becomes the current piece and just two draws follow: next kind,
    // then next colour.
    chooseNextPiece(state);
    EXPECT_EQ(state.currentPieceKind, previewKind);
    EXPECT_EQ(state.currentPieceColour, previewColour);
    EXPECT_EQ(state.nextPieceKind, 1 + replica.pick(7));
    EXPECT_EQ(state.nextPieceColour, replica.pick(7));
    EXPECT_EQ(state.random.state, replica.state);

    // Kinds run from 1 to 7 and colours from 0 to 6, so both values are invalid and get replaced.
    // The four draws go current kind, next kind, current colour, next colour.
    state.nextPieceKind = 9;
    state.nextPieceColour = -2;
    chooseNextPiece(state);
    EXPECT_EQ(state.currentPieceKind, 1 + replica.pick(7));
    EXPECT_EQ(state.nextPieceKind, 1 + replica.pick(7));
    EXPECT_EQ(state.currentPieceColour, replica.pick(7));
    EXPECT_EQ(state.nextPieceColour, replica.pick(7));
}

// The result is false when the piece is stopped before making all its rows.
struct DropCase {
    float fallSpeed;
    float frameRate;
    int rows;
    bool result;
};

class DropBySpeed : public testing::TestWithParam<DropCase> {};

// The bar's lowest cube starts in row 4 of 20, so 16 rows is the furthest it can fall.
TEST_P(DropBySpeed, StepsTheWholePartOfSpeedOverFrameRate) {
    GameState state;
    ASSERT_TRUE(state.well.spawn(1, kSpawnColumn, kSpawnRow, 0));  // bottom cube in row 4
    state.fallSpeed = GetParam().fallSpeed;
    state.frameRate = GetParam().frameRate;
    EXPECT_EQ(dropBySpeed(state), GetParam().result);
    EXPECT_EQ(state.well.piece[0].row, kSpawnRow + GetParam().rows);
}

// 35 / 10 = 3.5 gives 3 rows; 2 / 60 is below one but still gives 1, as does a rate of 0. In the
// last case the quotient overflows a float, and the fall must still stop at the floor.
INSTANTIATE_TEST_SUITE_P(Rates, DropBySpeed,
                         testing::Values(DropCase{70, 30, 2, true}, DropCase{2, 60, 1, true},
                                         DropCase{35, 35, 1, true}, DropCase{35, 10, 3, true},
                                         DropCase{70, 0, 1, true}, DropCase{1000, 1, 16, false},
                                         DropCase{1e30f, 1e-30f, 16, false}));

TEST_F(Progress, LandingWaitsUntilTheLastDropHasBeenShown) {
    ASSERT_TRUE(state.well.landed.pushBack(cubeAt(6, 20)));
    ASSERT_TRUE(state.well.landed.pushBack(cubeAt(7, 20)));
    ASSERT_TRUE(state.well.spawn(kSquareKind, 6, 18, 0));  // resting on the two cubes
    // One cube still shown as dropping is enough to hold back the landing of the whole piece.
    state.well.piece[2].dropping = true;
    tickAt(2.0f);
    EXPECT_TRUE(state.well.pieceFalling) << "blocked but its drop is still shown";
    EXPECT_EQ(audio.count(kSoundFall), 0);

    // Meanwhile the piece is slid off the ledge, so the next step event lets it fall on.
    keys.press(kVkLeft);
    // The first press moves the piece to column 5 at once; the tick at 2.5 comes 0.4 s later, past
    // the first repeat wait, and moves it to column 4, clear of both cubes.
    tickAt(2.1f);
    tickAt(2.5f);
    keys.release(kVkLeft);
    ASSERT_EQ(state.well.piece[0].column, 4);
    state.well.piece[2].dropping = false;
    // The step takes the square from row 18 to 19, where its lower cubes touch the floor, and
    // marks the cubes as dropping again.
    tickAt(3.5f);
    ASSERT_EQ(state.well.piece[0].row, 19);
    ASSERT_TRUE(state.well.piece[0].dropping);

    tickAt(5.0f);
    EXPECT_TRUE(state.well.pieceFalling) << "on the floor, drop not yet shown";
    // At 60 frames per second and one row per second, these 61 calls are enough to finish showing
    // the one-row drop.
    for (int frame = 0; frame <= 60; ++frame) {
        advanceAnimations(state);
    }
    ASSERT_TRUE(state.well.dropsFinished());
    tickAt(6.5f);
    EXPECT_FALSE(state.well.pieceFalling);
    EXPECT_EQ(audio.played(), std::vector<int>{kSoundFall});
    // A landing alone pays 5 points; the two ledge cubes and the four of the piece make six.
    EXPECT_EQ(state.score, 5);
    EXPECT_EQ(state.well.landed.size(), 6u);
    EXPECT_EQ(state.lastStepTime, 6.5f);

    // A landing does not spawn in the same tick; the new piece waits for a step event counted from
    // 6.5.
    tickAt(8.0f);
    EXPECT_TRUE(state.well.pieceFalling) << "the following step event spawns";
    EXPECT_EQ(state.well.piece[0].column, kSpawnColumn);
    EXPECT_EQ(state.well.piece[0].row, kSpawnRow);
}

struct RowsCase {
    int rows;
    int points;
};

// Progress already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RowPoints : public Progress, public testing::WithParamInterface<RowsCase> {};

TEST_P(RowPoints, LandingThatFillsRowsScoresThemAndThePiece) {
    const int rows = GetParam().rows;
    // Fills the lowest rows except column 1, which the bar completes: for two rows, 20 - 2 + 1 =
    // 19, so rows 19 and 20.
    for (int row = kWellRows - rows + 1; row <= kWellRows; ++row) {
        fillRow(row, 1);
    }
    ASSERT_TRUE(state.well.spawn(1, 1, 18, 0));  // upright bar in rows 17..20 of column 1
    tickAt(2.0f);
    EXPECT_EQ(state.score, GetParam().points + 5);
    EXPECT_EQ(audio.played(), (std::vector<int>{kSoundFall, kSoundFill}));
    // Each cleared row takes one of the bar's four cubes with it, so one row leaves three and four
    // rows leave none.
    EXPECT_EQ(state.well.landed.size(), static_cast<std::size_t>(4 - rows));
}

INSTANTIATE_TEST_SUITE_P(OneToFour, RowPoints,
                         testing::Values(RowsCase{1, 100}, RowsCase{2, 250}, RowsCase{3, 400},
                                         RowsCase{4, 600}));

// One tick of the script, with the piece column and repeat counter expected after it.
struct KeyStep {
    float now;
    bool down;
    int column;
    int presses;
};

// The second move needs about 0.35 s: 10.34 is too early, 10.36 is not. Later moves need about
// 0.05 s: after 10.36, 10.40 is too early and 10.42 moves. Releasing clears the counter but not
// the time of the last move, so the press at 10.51, 0.03 s after the move at 10.48, waits until
// 10.535. The long wait then applies again.
TEST_F(Progress, HeldSidewaysKeyMovesAtOnceThenAfterTheFirstWaitThenFast) {
    state.gameMode = 0;
    ASSERT_TRUE(state.well.spawn(kSquareKind, 10, 5, 0));
    const std::vector<KeyStep> script = {
        {10.00f, true, 9, 1}, {10.20f, true, 9, 1},  {10.34f, true, 9, 1}, {10.36f, true, 8, 2},
        {10.40f, true, 8, 2}, {10.42f, true, 7, 3},  {10.48f, true, 6, 4}, {10.50f, false, 6, 0},
        {10.51f, true, 6, 0}, {10.535f, true, 5, 1}, {10.80f, true, 5, 1}, {10.90f, true, 4, 2},
    };
    for (const KeyStep& step : script) {
        keys.set(kVkLeft, step.down);
        tickAt(step.now);
        EXPECT_EQ(state.well.piece[0].column, step.column) << step.now;
        EXPECT_EQ(state.leftPresses, step.presses) << step.now;
    }
    EXPECT_TRUE(state.well.piece[0].slidingLeft);
}

// The square covers columns 11 and 12, so it already touches the right wall. With both keys down
// it goes left to 10 and back to 11 in one tick. Held right then counts to 3 although nothing
// moves.
TEST_F(Progress, RepeatCountsOnAgainstTheWallAndRightHasItsOwnCounter) {
    ASSERT_TRUE(state.well.spawn(kSquareKind, 11, 5, 0));
    keys.press(kVkRight);
    keys.press(kVkLeft);
    tickAt(1.0f);
    EXPECT_EQ(state.leftPresses, 1);
    EXPECT_EQ(state.rightPresses, 1);
    EXPECT_EQ(state.well.piece[0].column, 11) << "left then right";
    keys.release(kVkLeft);
    tickAt(1.4f);
    tickAt(1.5f);
    EXPECT_EQ(state.leftPresses, 0);
    EXPECT_EQ(state.rightPresses, 3);
    EXPECT_EQ(state.well.piece[0].column, 11) << "blocked by the wall";
}

// Expected fall speed in rows per second for a combination of mode, level and keys.
struct SpeedCase {
    int mode;
    int level;
    bool down;
    bool hardDrop;
    float speed;
};

// The normal speed is (mode + 1) * level, so mode 2 at level 3 gives 9. Down sets 35 and a hard
// drop sets 70, which wins when both apply. Modes outside 0 to 2 count as mode 0.
TEST_F(Progress, FallSpeedFollowsModeLevelDownAndHardDrop) {
    freezePiece();
    for (const SpeedCase& c :
         {SpeedCase{0, 1, false, false, 1}, SpeedCase{1, 1, false, false, 2},
          SpeedCase{2, 3, false, false, 9}, SpeedCase{2, 3, true, false, 35},
          SpeedCase{0, 1, true, true, 70}, SpeedCase{1, 2, false, true, 70},
          SpeedCase{7, 2, false, false, 2}, SpeedCase{-1, 1, false, false, 1}}) {
        state.gameMode = c.mode;
        startGame(state, 0.0f);
        // tick derives the level from elapsed time, so the start is moved back to match: level 3
        // starts at -180, and 180 / 90 + 1 = 3. This must follow startGame, which resets both
        // start time and level.
        state.gameStartTime = -90.0f * static_cast<float>(c.level - 1);
        state.level = c.level;
        state.hardDrop = c.hardDrop;
        keys.set(kVkDown, c.down);
        tickAt(0.5f);
        EXPECT_EQ(state.fallSpeed, c.speed) << c.mode << " " << c.level;
    }
}

TEST_F(Progress, HardDropLastsUntilTheNextPieceSpawns) {
    state.hardDrop = true;
    // Makes a step event due at the first tick, so the square resting on the floor lands there.
    state.lastStepTime = -10.0f;
    ASSERT_TRUE(state.well.spawn(kSquareKind, 1, 19, 0));
    tickAt(1.0f);  // lands
    ASSERT_FALSE(state.well.pieceFalling);
    EXPECT_EQ(state.fallSpeed, 70.0f);
    // The speed of 70 outlives the landing, so the wait for the spawn is 1/70 s, about 0.0143 s:
    // 0.010 s is too short and 0.015 s is enough. Spawning then clears the hard drop and restores
    // the normal speed in the same tick.
    tickAt(1.01f);
    EXPECT_FALSE(state.well.pieceFalling) << "1/70 s has not passed";
    tickAt(1.015f);
    EXPECT_TRUE(state.well.pieceFalling);
    EXPECT_FALSE(state.hardDrop);
    EXPECT_EQ(state.fallSpeed, 1.0f);
}

// The failed spawn leaves no falling piece, and the changed screen stops the rules, so the later
// tick at 400 s does not advance game time.
TEST_F(Progress, SpawnThatCollidesEndsTheGame) {
    ASSERT_TRUE(state.well.landed.pushBack(cubeAt(kSpawnColumn, kSpawnRow)));
    tickAt(3.0f);
    EXPECT_EQ(screen, Screen::GameOver);
    EXPECT_EQ(state.gameOverTime, 3.0f);
    EXPECT_FALSE(state.well.pieceFalling);
    EXPECT_EQ(audio.played(), std::vector<int>{kSoundGameOver});
    const int seconds = state.gameSeconds;
    tickAt(400.0f);
    EXPECT_EQ(state.gameSeconds, seconds);
}

TEST_F(Progress, PauseIsLeftOutOfGameTimeAndTheFirstFrameAfterItSteps) {
    freezePiece();
    state.well.piece = {};
    state.well.pieceFalling = false;
    tickAt(50.2f);  // spawns
    ASSERT_TRUE(state.well.pieceFalling);
    pauseGame(state, 50.5f);
    screen = Screen::Paused;
    tickAt(300.0f);
    // Resuming moves the game start forward by the 450 s of pause, so 500.6 counts as 50.6 s of
    // play. The step time is not moved, so a step event is due at once, yet it moves the piece by
    // a single row.
    resumeGame(state, 500.5f);
    screen = Screen::Playing;
    const int rowBefore = state.well.piece[0].row;
    tickAt(500.6f);
    EXPECT_EQ(state.gameSeconds, 50);
    EXPECT_EQ(state.level, 1);
    EXPECT_EQ(state.lastStepTime, 500.6f);
    EXPECT_EQ(state.well.piece[0].row, rowBefore + 1);
}

TEST_F(Progress, ResumeWithoutAPauseBeforeItLeavesGameTimeAlone) {
    state.gameStartTime = 10.0f;
    state.pauseStartTime = 90.0f;
    // The stored pause start lies after the resume time, giving a pause of -70 s; applying it
    // would shift the start backwards, so it is ignored.
    resumeGame(state, 20.0f);
    EXPECT_EQ(state.gameStartTime, 10.0f);
}

// Values that must survive are set to something other than their defaults, so that an unwanted
// reset shows up.
TEST_F(Progress, StartGameResetsTheGameButKeepsPreviewStepTimeAndEffect) {
    state.gameMode = 2;
    state.score = 777;
    state.level = 9;
    state.scoreBonus = {true, 3, 4, 55};
    state.clearAllBonus = {true, 5, 6, 66};
    state.nextPieceKind = 4;
    state.nextPieceColour = 5;
    state.lastStepTime = 12.0f;
    state.hardDrop = true;
    state.leftPresses = 3;
    ASSERT_TRUE(state.well.landed.pushBack(cubeAt(1, 20)));
    ASSERT_TRUE(state.well.clearing.pushBack(cubeAt(2, 20)));
    state.well.pieceFalling = true;
    startGame(state, 40.0f);
    EXPECT_EQ(state.gameStartTime, 40.0f);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.level, 1);
    EXPECT_FALSE(state.scoreBonus.active || state.clearAllBonus.active);
    EXPECT_EQ(state.scoreBonus.lastEventSecond, 0);
    EXPECT_EQ(state.clearAllBonus.lastEventSecond, 0);
    // Mode 2 at level 1 gives 3: the mode survives the restart and the speed is computed from it.
    EXPECT_EQ(state.fallSpeed, 3.0f);
    EXPECT_FALSE(state.well.pieceFalling);
    EXPECT_TRUE(state.well.landed.empty());
    EXPECT_EQ(state.nextPieceKind, 4);
    EXPECT_EQ(state.nextPieceColour, 5);
    EXPECT_EQ(state.lastStepTime, 12.0f);
    EXPECT_TRUE(state.hardDrop);
    EXPECT_EQ(state.leftPresses, 3);
    EXPECT_EQ(state.well.clearing.size(), 1u);
}

TEST_F(Progress, InitialValuesSeedWithTenTimesTheTickCount) {
    initGameValues(state, 7.5f, 123456);
    EXPECT_EQ(state.random.state, 1234560u);
    EXPECT_EQ(state.gameStartTime, 7.5f);
    EXPECT_EQ(state.lastStepTime, 7.5f);
    EXPECT_EQ(state.well.clearEffectProgress, 1.0f);
    // Kind 0 makes the first choice of a piece draw both the current and the next kind.
    EXPECT_EQ(state.nextPieceKind, 0);
}

// Bonus objects -----------------------------------------------------------------------------

TEST_F(Progress, NoBonusEverShowsInClassicMode) {
    state.gameMode = 0;
    freezePiece();
    // The held piece prevents spawns, which would also draw from the generator. An unchanged state
    // over 400 s, well past both first chances, therefore rules out any bonus draw.
    const std::uint32_t seedState = state.random.state;
    for (float now = 0.0f; now < 400.0f; now += 0.5f) {
        tickAt(now);
    }
    EXPECT_EQ(state.random.state, seedState) << "no chance was even drawn";
    EXPECT_EQ(audio.count(kSoundBonus), 0);
}

// A chance comes 16 s after the score bonus's last event and 151 s after the clear-all bonus's.
// Steps of 0.25 are exact in a float, so the loops stop just short of those seconds.
TEST_F(Progress, FirstChancesComeAtSixteenAndAtOneHundredFiftyOneSeconds) {
    state.gameMode = 1;
    freezePiece();
    const std::uint32_t seedState = state.random.state;
    for (float now = 0.0f; now < 15.99f; now += 0.25f) {
        tickAt(now);
    }
    EXPECT_EQ(state.random.state, seedState);
    tickAt(16.0f);
    EXPECT_EQ(state.scoreBonus.lastEventSecond, 16);
    for (float now = 16.0f; now < 150.99f; now += 0.25f) {
        tickAt(now);
        ASSERT_EQ(state.clearAllBonus.lastEventSecond, 0) << now;
    }
    tickAt(151.0f);
    EXPECT_EQ(state.clearAllBonus.lastEventSecond, 151);
}

struct Placement {
    int column;
    int row;
};

// Where the next placement attempts land, drawn from a copy of the generator after a forced
// successful chance.
std::vector<Placement> attemptsAfterChance(Random random, int chanceOneIn) {
    // A pick uses up one word whatever its range, which keeps the copy aligned with the game.
    random.pick(chanceOneIn);
    std::vector<Placement> out;
    for (int i = 0; i < 10; ++i) {
        // Column comes before row, giving columns 1 to 12 and rows 3 to 20; swapping the two draws
        // would predict other cells.
        const int column = 1 + random.pick(12);
        const int row = 3 + random.pick(18);
        out.push_back({column, row});
    }
    return out;
}

TEST_F(Progress, ScoreBonusShowsAtTheFirstFreeDrawnCell) {
    state.gameMode = 2;
    freezePiece(11, 1);
    tickAt(15.5f);
    // Word 0 makes the one-in-four chance succeed. It has to be set after the earlier tick and
    // before the copy is taken for the prediction.
    makeNextWord(state.random, 0);
    const auto attempts = attemptsAfterChance(state.random, 4);
    tickAt(16.2f);
    ASSERT_TRUE(state.scoreBonus.active);
    EXPECT_EQ(state.scoreBonus.column, attempts[0].column);
    EXPECT_EQ(state.scoreBonus.row, attempts[0].row);
    EXPECT_EQ(audio.played(), std::vector<int>{kSoundBonus});
}

// A word on one side of the success limit, and whether the bonus then appears.
struct ChanceCase {
    bool clearAll;
    int word;  // the word drawn for the chance
    bool appears;
};

class BonusChance : public Progress, public testing::WithParamInterface<ChanceCase> {};

TEST_P(BonusChance, ScoreBonusComesOneInFourAndClearAllOneInTwo) {
    const ChanceCase& c = GetParam();
    state.gameMode = 1;
    freezePiece();
    BonusObject& bonus = c.clearAll ? state.clearAllBonus : state.scoreBonus;
    BonusObject& other = c.clearAll ? state.scoreBonus : state.clearAllBonus;
    other = {true, 12, 3, 0};  // shown and not yet due to expire: draws nothing
    // Puts the last event exactly one waiting time before game second 0, so the chance falls due
    // in the next tick.
    bonus.lastEventSecond = c.clearAll ? -151 : -16;
    makeNextWord(state.random, c.word);
    tickAt(0.5f);
    EXPECT_EQ(bonus.active, c.appears);
    // The timer restarts whether or not the bonus appears.
    EXPECT_EQ(bonus.lastEventSecond, 0);
}

// pick(4) is 0 for words up to 8191, pick(2) for words up to 16383.
INSTANTIATE_TEST_SUITE_P(Words, BonusChance,
                         testing::Values(ChanceCase{false, 8191, true},
                                         ChanceCase{false, 8192, false},
                                         ChanceCase{true, 16383, true},
                                         ChanceCase{true, 16384, false}));

// What occupies the first drawn cell and so forces another attempt.
enum class Blocker { LandedCube, Piece, OtherBonus };

class BonusPlacement : public Progress, public testing::WithParamInterface<Blocker> {};

TEST_P(BonusPlacement, RejectedCellMovesTheBonusToTheNextAttempt) {
    state.gameMode = 1;
    makeNextWord(state.random, 0);
    const auto attempts = attemptsAfterChance(state.random, 4);
    const Placement first = attempts[0];
    // Spawns the square at the opposite side when the first cell is in column 1.
    freezePiece(first.column == 1 ? 11 : 1, 19);
    switch (GetParam()) {
        case Blocker::LandedCube:
            ASSERT_TRUE(state.well.landed.pushBack(cubeAt(first.column, first.row)));
            break;
        case Blocker::Piece:
            // Moves one cube of the piece onto the cell; the new cell is unmarked, so it is marked
            // as dropping again on the next line.
            state.well.piece[3] = cubeAt(first.column, first.row);
            state.well.piece[3].dropping = true;
            break;
        case Blocker::OtherBonus:
            state.clearAllBonus = {true, first.column, first.row, 0};
            break;
    }
    state.scoreBonus.lastEventSecond = -16;  // a chance at game second 0
    tickAt(0.5f);
    ASSERT_TRUE(state.scoreBonus.active);
    Placement expected{};
    // Repeats the game's search from the second attempt. The landed cube or other bonus can occupy
    // just the first cell, so comparing with that cell and with the piece covers every obstacle.
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        const Placement& a = attempts[i];
        if ((a.column != first.column || a.row != first.row) &&
            !state.well.isPieceAt(a.column, a.row)) {
            expected = a;
            break;
        }
    }
    EXPECT_EQ(state.scoreBonus.column, expected.column);
    EXPECT_EQ(state.scoreBonus.row, expected.row);
}

INSTANTIATE_TEST_SUITE_P(Blockers, BonusPlacement,
                         testing::Values(Blocker::LandedCube, Blocker::Piece, Blocker::OtherBonus));

TEST_F(Progress, BonusThatFindsNoFreeCellStaysAwayAndRestartsItsTimer) {
    state.gameMode = 1;
    // Bonus rows are drawn from 3 to 20, so this leaves no cell where one could be placed.
    for (int row = 3; row <= kWellRows; ++row) {
        fillRow(row);
    }
    freezePiece(1, 1);  // blocked by row 3 below it
    state.well.piece[0].row = 1;
    makeNextWord(state.random, 0);
    Random replica = state.random;
    // One word for the chance plus ten attempts of two words, column and row, makes 21.
    for (int i = 0; i < 21; ++i) {
        replica.randomWord();
    }
    state.scoreBonus.lastEventSecond = -20;
    state.clearAllBonus.lastEventSecond = 0;
    tickAt(0.5f);
    EXPECT_FALSE(state.scoreBonus.active);
    EXPECT_EQ(state.scoreBonus.lastEventSecond, 0);
    EXPECT_EQ(state.random.state, replica.state) << "the chance and ten attempts";
    EXPECT_EQ(audio.count(kSoundBonus), 0);
}

// Within one tick the chances of both bonuses are drawn before the next piece is chosen.
TEST_F(Progress, BonusChancesDrawBeforeThePieceOfTheSameTick) {
    state.gameMode = 1;
    state.scoreBonus.lastEventSecond = -16;
    state.clearAllBonus.lastEventSecond = -151;
    makeNextWord(state.random, 8192);  // the score bonus stays away
    Random replica = state.random;
    replica.pick(4);
    const bool clearAllShows = replica.pick(2) == 0;
    Placement clearAllAt{};
    if (clearAllShows) {
        // The well is empty and the other bonus absent, so the first attempt is accepted and takes
        // exactly two words. If the chance fails, no placement words are drawn and the position
        // stays 0.
        clearAllAt.column = 1 + replica.pick(12);
        clearAllAt.row = 3 + replica.pick(18);
    }
    // No preview exists yet, so both kinds are drawn, while the current colour comes from the
    // initial preview without a draw.
    const int kind = 1 + replica.pick(7);
    const int nextKind = 1 + replica.pick(7);
    const int nextColour = replica.pick(7);

    tickAt(1.5f);  // a bonus second and a step event that spawns
    ASSERT_TRUE(state.well.pieceFalling);
    EXPECT_FALSE(state.scoreBonus.active);
    EXPECT_EQ(state.clearAllBonus.active, clearAllShows);
    EXPECT_EQ(state.clearAllBonus.column, clearAllAt.column);
    EXPECT_EQ(state.clearAllBonus.row, clearAllAt.row);
    EXPECT_EQ(state.currentPieceKind, kind);
    EXPECT_EQ(state.nextPieceKind, nextKind);
    EXPECT_EQ(state.nextPieceColour, nextColour);
    EXPECT_EQ(state.random.state, replica.state);
}

TEST_F(Progress, BonusExpiresAfterElevenSeconds) {
    state.gameMode = 1;
    freezePiece();
    // The last value is the second of the bonus's last event. Shown at 16, it is still there at 26
    // after 10 s and gone at 27 after 11 s; the other goes from 20 to 31. Expiry plays the bonus
    // sound and restarts the timer.
    state.scoreBonus = {true, 6, 10, 16};
    state.clearAllBonus = {true, 7, 12, 20};
    tickAt(26.5f);
    EXPECT_TRUE(state.scoreBonus.active);
    tickAt(27.0f);
    EXPECT_FALSE(state.scoreBonus.active);
    EXPECT_EQ(state.scoreBonus.lastEventSecond, 27);
    EXPECT_EQ(audio.played(), std::vector<int>{kSoundBonus});
    tickAt(31.0f);
    EXPECT_FALSE(state.clearAllBonus.active);
    EXPECT_EQ(state.clearAllBonus.lastEventSecond, 31);
}

TEST_F(Progress, BonusCoveredByAShiftedCubeStaysUntilItExpires) {
    state.gameMode = 1;
    fillRow(20);
    ASSERT_TRUE(state.well.landed.pushBack(cubeAt(4, 18)));
    freezePiece(11, 1);
    state.scoreBonus = {true, 4, 19, 0};
    tickAt(1.0f);  // row 20 clears and the cube above sinks onto the bonus cell
    // The cube sinks from row 18 to 19 onto the bonus. Landed cubes do not collect a bonus, so it
    // stays until second 11 and no pick-up sound is played.
    ASSERT_TRUE(state.well.isOccupied(4, 19));
    EXPECT_TRUE(state.scoreBonus.active);
    tickAt(10.5f);
    EXPECT_TRUE(state.scoreBonus.active);
    tickAt(11.0f);
    EXPECT_FALSE(state.scoreBonus.active);
    EXPECT_EQ(audio.count(kSoundGetBonus), 0);
}

// The held piece cannot land, so the score is exactly the 500 of the bonus. The pick-up also
// restarts the timer at second 12.
TEST_F(Progress, ScoreBonusPickedUpByAnyPieceCubeGivesFiveHundred) {
    state.gameMode = 1;
    freezePiece(5, 19);
    state.scoreBonus = {true, 6, 20, 10};  // under cube 3 of the square
    tickAt(12.0f);
    EXPECT_FALSE(state.scoreBonus.active);
    EXPECT_EQ(state.scoreBonus.lastEventSecond, 12);
    EXPECT_EQ(state.score, 500);
    EXPECT_EQ(audio.played(), std::vector<int>{kSoundGetBonus});
}

TEST_F(Progress, PieceThatSkipsRowsInOneFrameCanPassOverABonus) {
    state.gameMode = 1;
    ASSERT_TRUE(state.well.spawn(1, 6, 10, 0));
    state.well.rotate();  // lying in row 10, columns 4..7
    state.scoreBonus = {true, 6, 11, 0};
    state.hardDrop = true;
    state.fallSpeed = 70.0f;
    state.lastStepTime = -1.0f;
    tickAt(0.1f, 30.0f);  // 70 steps per second at 30 frames: two rows per step event
    ASSERT_EQ(state.well.piece[0].row, 12);
    // Only 0.01 s has passed, less than 1/70 s, so the piece is still in row 12 when pick-ups are
    // checked. It went from row 10 to 12 without a check in row 11.
    tickAt(0.11f, 30.0f);
    EXPECT_TRUE(state.scoreBonus.active) << "only the positions at the start of a tick count";
    EXPECT_EQ(state.score, 0);
}

TEST_F(Progress, ClearAllBonusPickedUpEmptiesTheWellWithoutPoints) {
    state.gameMode = 2;
    // The holes in column 12 keep both rows incomplete, so an empty well can come from the bonus
    // alone and not from cleared rows.
    fillRow(20, 12);
    fillRow(19, 12);
    freezePiece(5, 17);
    state.clearAllBonus = {true, 5, 17, 0};
    tickAt(3.0f);
    EXPECT_FALSE(state.clearAllBonus.active);
    EXPECT_TRUE(state.well.landed.empty());
    EXPECT_TRUE(state.well.clearing.empty()) << "no vanishing effect";
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(audio.count(kSoundGetBonus), 1);
}

}  // namespace
