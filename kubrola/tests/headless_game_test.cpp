/*
 * Plays one whole game without a window, from the first piece to the full well, and checks each
 * frame against the rules. An autopilot holds the keys, a clock computed from the frame number
 * drives tick, and the state copied before the tick is compared with the state after it. The
 * checks also count what happened in a GameLog, and the test at the end demands minimum counts, so
 * that a rule that never came into play cannot pass unnoticed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "doubles/autopilot.h"
#include "doubles/recording_audio.h"
#include "doubles/scripted_held_keys.h"
#include "game/animation.h"
#include "game/progress.h"

namespace {

constexpr float kFps = 60.0f;
constexpr int kUnmeasuredFrames = 30;  // the shell has no frame rate before its first second
constexpr float kStartTime = 1.0f;
constexpr int kSteerSeconds = 480;  // then the player lets go and the well fills up
// 54000 frames, or 15 minutes at 60 frames a second, after which a game that does not end is
// stopped. Paused frames count towards it.
constexpr int kMaxFrames = 900 * 60;
constexpr int kPauseAtSecond = 200;
constexpr int kPauseFrames = 30 * 60;
// Points by the number of rows cleared at once; the index is that number, from 0 to 4.
constexpr std::array<int, 5> kRowPoints = {0, 100, 250, 400, 600};

struct BonusLog {
    int appeared = 0;
    int expired = 0;
    int pickedUp = 0;
};

struct GameLog {
    int frames = 0;
    int spawns = 0;
    int landings = 0;
    int rowsCleared = 0;
    int multiRowClears = 0;
    int levelUps = 0;
    int steps = 0;
    int slides = 0;
    int turns = 0;
    BonusLog scoreBonus;
    BonusLog clearAllBonus;
};

// The appearance is already counted when this is asked, because checkScore runs earlier in the
// frame. The first bonus therefore has count 1 and is chased, the second has 2 and is avoided.
Autopilot::BonusWish wishFor(const BonusLog& log, const BonusObject& bonus) {
    if (!bonus.active) {
        return Autopilot::BonusWish::Ignore;
    }
    // Odd appearances are chased, even ones left to expire.
    return log.appeared % 2 == 1 ? Autopilot::BonusWish::Seek : Autopilot::BonusWish::Avoid;
}

class HeadlessGame : public testing::Test {
protected:
    // The recorder's counts only grow, so the sounds of a single tick are found by subtracting the
    // counts kept here.
    struct Before {
        GameState state;
        int fills;
        int falls;
        int bonusSounds;
        int getBonusSounds;
    };

    // Follows one bonus across a tick; returns whether it was picked up.
    static bool followBonus(const BonusObject& was, const BonusObject& now, const Well& wellBefore,
                            BonusLog& log) {
        if (!was.active && now.active) {
            ++log.appeared;
            EXPECT_FALSE(wellBefore.isOccupied(now.column, now.row));
            EXPECT_GE(now.row, 3);
        }
        if (was.active && !now.active) {
            // A bonus that vanished was picked up if the falling piece covered its cell before the
            // tick; otherwise its time ran out.
            if (wellBefore.isPieceAt(was.column, was.row)) {
                ++log.pickedUp;
                return true;
            }
            ++log.expired;
        }
        return false;
    }

    void checkSpawn(const GameState& was) {
        const Well& well = state.well;
        const PieceShape& shape = pieceShape(state.currentPieceKind);
        for (int i = 0; i < kPieceCubes; ++i) {
            EXPECT_EQ(well.piece[i].column, kSpawnColumn + shape[i].dx);
            EXPECT_EQ(well.piece[i].row, kSpawnRow + shape[i].dy);
            EXPECT_EQ(well.piece[i].colour, state.currentPieceColour);
        }
        // Later pieces must match the preview held before the tick, as the tick has already drawn
        // a new one. The first piece has its own rule for the colour.
        if (log.spawns == 0) {
            EXPECT_EQ(state.currentPieceColour, 0) << "the first piece takes the initial colour";
        } else {
            EXPECT_EQ(state.currentPieceKind, was.nextPieceKind);
            EXPECT_EQ(state.currentPieceColour, was.nextPieceColour);
        }
        EXPECT_FALSE(state.hardDrop);
        ++log.spawns;
    }

    void checkMoves(const GameState& was, float now) {
        const Well& well = state.well;
        // Cells can be compared only while the piece falls both before and after the tick; a
        // landing or a new piece would look like a jump.
        if (!was.well.pieceFalling || !well.pieceFalling) {
            return;
        }
        // Exact comparison of floats works here, since a step stores the very time that was passed
        // to tick.
        if (state.lastStepTime == now && well.piece[0].row > was.well.piece[0].row) {
            ++log.steps;
            for (const Cell& cell : well.piece) {
                EXPECT_TRUE(cell.dropping);
            }
        }
        const int dx = well.piece[0].column - was.well.piece[0].column;
        if (dx != 0) {
            ++log.slides;
            // One column sideways must come with one counted press in that direction and with the
            // matching slide flag.
            EXPECT_TRUE(dx == -1 ? well.piece[0].slidingLeft : well.piece[0].slidingRight);
            EXPECT_EQ(dx == -1 ? state.leftPresses - was.leftPresses
                               : state.rightPresses - was.rightPresses,
                      1);
        }
    }

    void checkScore(const Before& before) {
        const GameState& was = before.state;
        const bool pickedScore =
            followBonus(was.scoreBonus, state.scoreBonus, was.well, log.scoreBonus);
        const bool pickedClearAll =
            followBonus(was.clearAllBonus, state.clearAllBonus, was.well, log.clearAllBonus);
        const int landings = audio.count(kSoundFall) - before.falls;
        log.landings += landings;
        // Picking up the clear-all bonus empties the well, so those cells must not be counted as
        // filled rows.
        const int landedBefore = pickedClearAll ? 0 : static_cast<int>(was.well.landed.size());
        // Cells that should be there minus cells that are. With 20 landed cells and a landing
        // piece of 4 that fills no row, 24 remain and 20 + 4 - 24 is 0.
        const int removed =
            landedBefore + kPieceCubes * landings - static_cast<int>(state.well.landed.size());
        // Only whole rows may disappear. These two assertions are fatal because the row count is
        // used as an index into kRowPoints below.
        ASSERT_EQ(removed % kWellColumns, 0);
        const int rows = removed / kWellColumns;
        ASSERT_LE(rows, 4);
        log.rowsCleared += rows;
        log.multiRowClears += rows > 1 ? 1 : 0;
        EXPECT_EQ(audio.count(kSoundFill) - before.fills, rows > 0 ? 1 : 0);

        // A piece that lands and clears two rows in the tick that also takes the score bonus earns
        // 5 + 250 + 500 = 755.
        int expected = 5 * landings + kRowPoints[rows] + (pickedScore ? 500 : 0);
        if (state.level != was.level) {
            ++log.levelUps;
            // The reward uses the level just finished: going from 2 to 3 adds 100.
            expected += 50 * was.level;
        }
        EXPECT_EQ(state.score - was.score, expected) << "at " << state.gameSeconds << " s";
        // Whole-number division: second 89 is still level 1, second 90 is level 2.
        EXPECT_EQ(state.level, state.gameSeconds / 90 + 1);
        EXPECT_EQ(audio.count(kSoundGetBonus) - before.getBonusSounds,
                  (pickedScore ? 1 : 0) + (pickedClearAll ? 1 : 0));
    }

    void checkNoSharedCells() {
        const auto& landed = state.well.landed;
        for (std::size_t i = 0; i < landed.size(); ++i) {
            // Starting after i visits each pair once. The work still grows with the square of the
            // cells, so playFrame asks for it only after a landing.
            for (std::size_t j = i + 1; j < landed.size(); ++j) {
                ASSERT_FALSE(landed[i].column == landed[j].column &&
                             landed[i].row == landed[j].row);
            }
        }
    }

    void turnNewPiece() {
        const auto piece = state.well.piece;
        pilot.takeOver(state, wishFor(log.scoreBonus, state.scoreBonus),
                       wishFor(log.clearAllBonus, state.clearAllBonus));
        // Comparing with the copy tells whether the pilot turned the piece at all. A turn must
        // start at progress 0, seen here before the next animation update moves it on.
        if (state.well.piece != piece) {
            ++log.turns;
            for (const Cell& cell : state.well.piece) {
                EXPECT_TRUE(cell.rotating);
                EXPECT_EQ(cell.rotateProgress, 0.0f);
            }
        }
    }

    // Half a minute on the pause screen: the clock runs on, the game time must not.
    bool pauseFrame(float now) {
        // The game second stays at 200 for many frames, so the flag is what keeps the game from
        // pausing again right after it resumes.
        if (screen == Screen::Playing && !paused && state.gameSeconds == kPauseAtSecond) {
            paused = true;
            pauseGame(state, now);
            screen = Screen::Paused;
        }
        if (screen != Screen::Paused) {
            return false;
        }
        // Frames 1 to 1800 of the pause are ticked below; the 1801st resumes the game and returns
        // false, so it is played as a normal frame.
        if (++pausedFrames > kPauseFrames) {
            resumeGame(state, now);
            screen = Screen::Playing;
            return false;
        }
        const GameState was = state;
        tick(state, screen, now, kFps, keys, audio);
        advanceAnimations(state);
        EXPECT_EQ(state.gameSeconds, was.gameSeconds);
        EXPECT_EQ(state.score, was.score);
        EXPECT_EQ(state.well.piece[0].row, was.well.piece[0].row);
        return true;
    }

    // One frame as the shell makes it: held keys, tick, then the drawing's animation update.
    void playFrame(int frame) {
        // Computed from the frame number rather than added up, so rounding errors do not pile up.
        // Paused frames are numbered too, which keeps the clock running through the pause.
        const float now = kStartTime + static_cast<float>(frame) / kFps;
        if (pauseFrame(now)) {
            return;
        }
        const bool steering = state.gameSeconds < kSteerSeconds;
        if (steering) {
            pilot.steer(state, keys);
        } else {
            keys.releaseAll();
        }
        // Taken after steering and directly before the tick, so that the differences found later
        // come from the tick alone.
        Before before{state, audio.count(kSoundFill), audio.count(kSoundFall),
                      audio.count(kSoundBonus), audio.count(kSoundGetBonus)};
        tick(state, screen, now, frame < kUnmeasuredFrames ? 0.0f : kFps, keys, audio);
        checkScore(before);
        checkMoves(before.state, now);
        // The bonus sound is due when a bonus appears and when it expires, but not when it is
        // picked up, which has a sound of its own.
        const int bonusEvents = (log.scoreBonus.appeared + log.scoreBonus.expired +
                                 log.clearAllBonus.appeared + log.clearAllBonus.expired);
        EXPECT_EQ(audio.count(kSoundBonus) - before.bonusSounds, bonusEvents - bonusEventsSeen);
        bonusEventsSeen = bonusEvents;
        if (audio.count(kSoundFall) != before.falls) {
            checkNoSharedCells();
        }
        advanceAnimations(state);
        if (!before.state.well.pieceFalling && state.well.pieceFalling) {
            // The spawn is checked before the pilot may turn the piece, since a turn moves the
            // cubes away from their starting cells.
            checkSpawn(before.state);
            if (steering) {
                turnNewPiece();
            }
        }
    }

    void playGame(std::uint32_t tickCount) {
        initGameValues(state, 0.0f, tickCount);
        state.gameMode = 1;
        startGame(state, kStartTime);
        for (int frame = 0; frame < kMaxFrames && screen != Screen::GameOver; ++frame) {
            playFrame(frame);
            log.frames = frame + 1;
            // A fatal assertion leaves only the helper it stands in, so the loop has to look for
            // the failure and stop by itself.
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }

    GameState state;
    Screen screen = Screen::Playing;
    RecordingAudio audio;
    ScriptedHeldKeys keys;
    Autopilot pilot;
    GameLog log;
    int bonusEventsSeen = 0;
    bool paused = false;
    int pausedFrames = 0;
};

TEST_F(HeadlessGame, ScriptedPlayerRunsAWholeGameThroughEveryRule) {
    playGame(4242);
    ASSERT_EQ(screen, Screen::GameOver) << "after " << log.frames << " frames";
    EXPECT_GT(state.gameOverTime, static_cast<float>(kSteerSeconds));
    EXPECT_GT(pausedFrames, kPauseFrames);
    EXPECT_NEAR(state.gameOverTime - state.gameStartTime, state.gameSeconds, 1.0f);
    // 1 + 1800 / 60 gives 31: the start is moved by the 30 paused seconds, which is why end minus
    // start still matches the game time above.
    EXPECT_NEAR(state.gameStartTime, kStartTime + kPauseFrames / kFps, 0.1f)
        << "moved forward by the pause";
    EXPECT_EQ(audio.count(kSoundGameOver), 1);
    // Every piece that appeared must also have landed, the last one included.
    EXPECT_EQ(log.landings, log.spawns);
    EXPECT_GE(log.spawns, 100);
    EXPECT_GE(log.steps, 1000);
    EXPECT_GT(log.slides, 100);
    EXPECT_GT(log.turns, 50);
    EXPECT_GE(log.rowsCleared, 30);
    EXPECT_GE(log.multiRowClears, 1);
    // Steering alone lasts 480 seconds, and 480 / 90 + 1 is level 6, five steps above the first.
    EXPECT_GE(log.levelUps, 5);
    EXPECT_GE(log.scoreBonus.appeared, 2);
    EXPECT_GE(log.scoreBonus.expired, 1);
    EXPECT_GE(log.scoreBonus.pickedUp, 1);
    EXPECT_GE(log.clearAllBonus.appeared, 2);
    EXPECT_GE(log.clearAllBonus.expired, 1);
    EXPECT_GE(log.clearAllBonus.pickedUp, 1);

    // After the end nothing moves on: score, time and level keep their final values.
    const GameState final = state;
    // Ticks once more, 100 seconds after the end, with the screen still on game over.
    tick(state, screen, state.gameOverTime + 100.0f, kFps, keys, audio);
    EXPECT_EQ(state.score, final.score);
    EXPECT_EQ(state.gameSeconds, final.gameSeconds);
    EXPECT_EQ(state.level, final.level);
}

}  // namespace
