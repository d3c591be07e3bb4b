#pragma once

#include <cstdint>

#include "game/audio.h"
#include "game/game_state.h"
#include "game/held_keys.h"
#include "game/screen_id.h"

// Program-start values: seeds the generator with the millisecond tick count times ten and sets
// both game clocks to now.
void initGameValues(GameState& state, float now, std::uint32_t tickCountMs);

// The game logic of one frame. Copies the measured frame rate on every screen; on the playing
// screen it also advances levels, bonuses, steps, landings, row clears and held keys, and it
// sets screen to GameOver when a new piece no longer fits.
void tick(GameState& state, Screen& screen, float now, float measuredFrameRate,
          const HeldKeys& keys, Audio& audio);

// Resets the values of a new game. The next-piece preview, lastStepTime, hardDrop, the key
// repeat and the vanishing effect carry over, so the first piece comes at the first frame.
void startGame(GameState& state, float now);

// Pause bookkeeping: the time spent paused is added to gameStartTime on resume, so game time,
// levels and bonus timers ignore it. lastStepTime is not moved: the first frame after a
// resume makes a step.
void pauseGame(GameState& state, float now);
void resumeGame(GameState& state, float now);

// Takes the previewed piece as current and draws a new preview, in a fixed order of draws.
void chooseNextPiece(GameState& state);

// One step event's worth of rows: fallSpeed / frameRate rows (at least one); false at the first
// blocked step.
bool dropBySpeed(GameState& state);

// Fall speed of the current mode and level, without Down or Space.
float baseFallSpeed(const GameState& state);
