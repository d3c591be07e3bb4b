/*
 * Runs the rules of a game in progress, one tick per call, on the single GameState passed in. A
 * tick works out time and level, handles the bonuses, lets the piece step, land or be replaced,
 * clears full rows, applies held keys and finally sets the speed that the next tick's step will
 * use. initGameValues has to come first, since it seeds the random numbers, and startGame then
 * prepares each round. Pauses are taken out of the game time by moving its start, so level and
 * bonus times need no correction.
 */
#include "game/progress.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "vocabulary/virtual_key_codes.h"

namespace {

constexpr std::uint32_t kSeedTickFactor = 10u;
constexpr int kLevelSeconds = 90;
constexpr int kLevelPointsFactor = 50;
constexpr int kLandingPoints = 5;
// Indexed by the number of rows cleared at once, hence the 0 in front.
constexpr std::array<int, kMaxRowsPerClear + 1> kRowPoints = {0, 100, 250, 400, 600};
constexpr float kDownSpeed = 35.0f;
constexpr float kHardDropSpeed = 70.0f;
constexpr float kFirstRepeatWait = 0.35f;
constexpr float kRepeatWait = 0.05f;
// Game time is kept well inside 32 bits so that the level arithmetic cannot overflow.
constexpr float kMaxGameSeconds = 1.0e9f;

constexpr int kBonusPlacementAttempts = 10;
constexpr int kBonusFirstRow = 3;
constexpr int kBonusLifetime = 10;  // expires when more than this many seconds have passed

struct BonusRules {
    int appearAfter;  // a chance comes when more than this many seconds have passed
    int chanceOneIn;
    bool clearsWell;
    int pickupPoints;
};

constexpr BonusRules kScoreBonusRules = {15, 4, false, 500};
constexpr BonusRules kClearAllBonusRules = {150, 2, true, 0};

// Scores stay representable however long a game runs.
void addPoints(GameState& state, int points) {
    // Added in 64 bits, because the 32-bit sum could overflow before it was compared with the
    // limit.
    const std::int64_t sum = static_cast<std::int64_t>(state.score) + points;
    state.score = sum > std::numeric_limits<std::int32_t>::max()
                      ? std::numeric_limits<std::int32_t>::max()
                      : static_cast<std::int32_t>(sum);
}

std::int32_t wholeSeconds(float elapsed) {
    if (!(elapsed > 0.0f)) {
        return 0;  // a clock that runs backwards, or NaN, never gives negative game time
    }
    return static_cast<std::int32_t>(elapsed < kMaxGameSeconds ? elapsed : kMaxGameSeconds);
}

void updateLevel(GameState& state, float now) {
    state.gameSeconds = wholeSeconds(now - state.gameStartTime);
    // Second 89 still gives level 1, second 90 gives level 2.
    const std::int32_t newLevel = state.gameSeconds / kLevelSeconds + 1;
    if (newLevel != state.level) {
        // Paid before the level changes, as the points belong to the level just completed: leaving
        // level 2 gives 100.
        addPoints(state, state.level * kLevelPointsFactor);
        state.level = newLevel;
    }
}

bool isBonusAt(const BonusObject& bonus, int column, int row) {
    return bonus.active && bonus.column == column && bonus.row == row;
}

void placeBonus(GameState& state, BonusObject& bonus, const BonusObject& other, Audio& audio) {
    // In a crowded well all attempts may fail. The bonus then stays inactive and waits for its
    // next chance.
    for (int attempt = 0; attempt < kBonusPlacementAttempts; ++attempt) {
        const int column = 1 + state.random.pick(kWellColumns);
        const int row = kBonusFirstRow + state.random.pick(kWellRows - kBonusFirstRow + 1);
        if (isBonusAt(other, column, row) || state.well.isOccupied(column, row) ||
            state.well.isPieceAt(column, row)) {
            continue;
        }
        bonus.active = true;
        bonus.column = column;
        bonus.row = row;
        audio.playSound(kSoundBonus);
        return;
    }
}

std::int64_t secondsSinceEvent(const GameState& state, const BonusObject& bonus) {
    return static_cast<std::int64_t>(state.gameSeconds) - bonus.lastEventSecond;
}

void runBonus(GameState& state, BonusObject& bonus, const BonusObject& other,
              const BonusRules& rules, Audio& audio) {
    if (!bonus.active && secondsSinceEvent(state, bonus) > rules.appearAfter) {
        if (state.random.pick(rules.chanceOneIn) == 0) {
            placeBonus(state, bonus, other, audio);
        }
        // Set even when no bonus appeared, so a missed chance costs a full new wait. For one that
        // did appear it starts the lifetime.
        bonus.lastEventSecond = state.gameSeconds;
    }
    if (bonus.active && secondsSinceEvent(state, bonus) > kBonusLifetime) {
        bonus.active = false;
        audio.playSound(kSoundBonus);
        bonus.lastEventSecond = state.gameSeconds;
    }
    // Tested after the expiry, so a piece that reaches the cell in the tick of expiry gets
    // nothing.
    if (bonus.active && state.well.isPieceAt(bonus.column, bonus.row)) {
        bonus.active = false;
        audio.playSound(kSoundGetBonus);
        bonus.lastEventSecond = state.gameSeconds;
        addPoints(state, rules.pickupPoints);
        if (rules.clearsWell) {
            state.well.clearLanded();
        }
    }
}

void spawnNextPiece(GameState& state, Screen& screen, float now, Audio& audio) {
    chooseNextPiece(state);
    state.fallSpeed = baseFallSpeed(state);
    // hardDrop is cleared only for a piece that found room, so it does not inherit the drop of the
    // one before. Otherwise the game ends, and later ticks return early because the screen is no
    // longer Playing.
    if (state.well.spawn(state.currentPieceKind, kSpawnColumn, kSpawnRow,
                         state.currentPieceColour)) {
        state.hardDrop = false;
        return;
    }
    screen = Screen::GameOver;
    state.gameOverTime = now;
    audio.playSound(kSoundGameOver);
}

void stepEvent(GameState& state, Screen& screen, float now, Audio& audio) {
    // At 2 steps a second the interval is 0.5 s; a speed of zero counts as one step a second.
    const float interval = state.fallSpeed > 0.0f ? 1.0f / state.fallSpeed : 1.0f;
    if (!(now - state.lastStepTime > interval)) {
        return;
    }
    state.lastStepTime = now;
    // A new piece takes up a whole step event, so it appears one interval after the landing and
    // starts to fall one later.
    if (!state.well.pieceFalling) {
        spawnNextPiece(state, screen, now, audio);
        return;
    }
    // A blocked piece lands only once its last step has been shown; until then the player
    // may still slide or turn it free.
    if (!dropBySpeed(state) && state.well.dropsFinished()) {
        audio.playSound(kSoundFall);
        state.well.land();
        addPoints(state, kLandingPoints);
    }
}

void clearRows(GameState& state, Audio& audio) {
    const int rows = state.well.clearFullRows();
    if (rows > 0) {
        audio.playSound(kSoundFill);
        addPoints(state, kRowPoints[rows < kMaxRowsPerClear ? rows : kMaxRowsPerClear]);
    }
}

void saturatingIncrement(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) {
        ++counter;
    }
}

// A press moves at once, the second move follows after a longer wait, then moves repeat fast;
// the repeat runs whether or not the moves succeed.
void heldSideways(GameState& state, bool down, std::int32_t& presses, float& moveTime, float now,
                  void (Well::*move)()) {
    if (!down) {
        presses = 0;
        return;
    }
    // With presses at 0 the short wait applies, so a new press moves at once unless the last move
    // was under 0.05 s ago. That makes presses 1 and the next wait 0.35 s; from 2 on it is 0.05 s.
    const float wait = presses == 1 ? kFirstRepeatWait : kRepeatWait;
    if (now - moveTime > wait) {
        saturatingIncrement(presses);
        moveTime = now;
        if (state.well.pieceFalling) {
            (state.well.*move)();
        }
    }
}

void updateSpeed(GameState& state, const HeldKeys& keys) {
    // The speed is set anew on each tick, so letting go of Down restores the normal speed without
    // further bookkeeping.
    state.fallSpeed = keys.isKeyDown(kVkDown) ? kDownSpeed : baseFallSpeed(state);
    if (state.hardDrop) {
        state.fallSpeed = kHardDropSpeed;
    }
}

bool bonusesInMode(int gameMode) {
    return gameMode == 1 || gameMode == 2;
}

}  // namespace

void initGameValues(GameState& state, float now, std::uint32_t tickCountMs) {
    state = GameState{};
    // Seeding must follow the reset, which replaces the random generator too. The unsigned product
    // may wrap around, which is harmless for a seed.
    state.random.seed(tickCountMs * kSeedTickFactor);
    state.gameStartTime = now;
    state.lastStepTime = now;
}

void tick(GameState& state, Screen& screen, float now, float measuredFrameRate,
          const HeldKeys& keys, Audio& audio) {
    // Stored before the screen is checked, because animations on the paused and game-over screens
    // use it as well. Zero, infinite and NaN rates become 0, meaning not measured.
    state.frameRate =
        std::isfinite(measuredFrameRate) && measuredFrameRate > 0.0f ? measuredFrameRate : 0.0f;
    if (screen != Screen::Playing) {
        return;
    }
    updateLevel(state, now);
    if (bonusesInMode(state.gameMode)) {
        // Each bonus is given the other one, so that the two are not placed in the same cell.
        runBonus(state, state.scoreBonus, state.clearAllBonus, kScoreBonusRules, audio);
        runBonus(state, state.clearAllBonus, state.scoreBonus, kClearAllBonusRules, audio);
    }
    stepEvent(state, screen, now, audio);
    clearRows(state, audio);
    heldSideways(state, keys.isKeyDown(kVkLeft), state.leftPresses, state.leftMoveTime, now,
                 &Well::moveLeft);
    heldSideways(state, keys.isKeyDown(kVkRight), state.rightPresses, state.rightMoveTime, now,
                 &Well::moveRight);
    updateSpeed(state, keys);
}

void startGame(GameState& state, float now) {
    state.gameStartTime = now;
    state.score = 0;
    state.level = 1;
    state.scoreBonus = BonusObject{};
    state.clearAllBonus = BonusObject{};
    // Needs the level set above. gameMode is left as it is, so it has to be chosen before this
    // call.
    state.fallSpeed = baseFallSpeed(state);
    state.well.pieceFalling = false;
    state.well.clearLanded();
}

void pauseGame(GameState& state, float now) {
    state.pauseStartTime = now;
}

void resumeGame(GameState& state, float now) {
    const float paused = now - state.pauseStartTime;
    if (paused > 0.0f) {
        // With a start at 10 and a pause from 50 to 80 the start moves to 40, so 40 seconds have
        // been played both before and after.
        state.gameStartTime += paused;
    }
}

void chooseNextPiece(GameState& state) {
    Random& random = state.random;
    // The preview becomes the current piece. At the first call there is none yet, so both kinds
    // are drawn.
    state.currentPieceKind =
        isPieceKind(state.nextPieceKind) ? state.nextPieceKind : 1 + random.pick(kPieceKinds);
    state.nextPieceKind = 1 + random.pick(kPieceKinds);
    state.currentPieceColour =
        isCubeColour(state.nextPieceColour) ? state.nextPieceColour : random.pick(kCubeColours);
    state.nextPieceColour = random.pick(kCubeColours);
}

bool dropBySpeed(GameState& state) {
    Well& well = state.well;
    // Steps due per drawn frame: speed 70 at 20 frames a second gives 3.5, of which 3 are made. At
    // 1 or less, or without a frame rate, one step is tried.
    const float q = state.frameRate > 0.0f ? state.fallSpeed / state.frameRate : 0.0f;
    if (!(q > 1.0f)) {
        return well.stepDown();
    }
    // No piece can step more often than the well has rows, so more attempts would all fail.
    const int steps = q < static_cast<float>(kWellRows) ? static_cast<int>(q) : kWellRows;
    for (int i = 1; i <= steps; ++i) {
        if (!well.stepDown()) {
            // False even if earlier steps of this call succeeded, which is why stepEvent also asks
            // dropsFinished before landing the piece.
            return false;
        }
    }
    return true;
}

float baseFallSpeed(const GameState& state) {
    // Mode 2 at level 3 gives 9. A mode out of range counts as 0 and a level below 1 as 1, so the
    // speed is at least 1.
    const int mode = state.gameMode >= 0 && state.gameMode < kGameModes ? state.gameMode : 0;
    const int level = state.level > 0 ? state.level : 1;
    return static_cast<float>(mode + 1) * static_cast<float>(level);
}
