#include <benchmark/benchmark.h>

#include "doubles/recording_audio.h"
#include "doubles/scripted_held_keys.h"
#include "game/animation.h"
#include "game/progress.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

constexpr int kShaftColumn = 6;
constexpr int kShaftRows = 8;

// The fullest well a game can hold without full rows: every row one cube short (220 cubes),
// the gaps of the top rows forming a shaft in which an upright bar falls. Both bonuses wait
// in gaps further down.
GameState crowdedGame() {
    GameState state;
    initGameValues(state, 0.0f, 1);
    state.gameMode = 2;
    startGame(state, 0.0f);
    for (int row = 1; row <= kWellRows; ++row) {
        const int gap = row <= kShaftRows ? kShaftColumn : 1 + (row * 5) % kWellColumns;
        for (int column = 1; column <= kWellColumns; ++column) {
            if (column != gap) {
                Cell cell;
                cell.column = column;
                cell.row = row;
                cell.dropping = true;
                state.well.landed.pushBack(cell);
            }
        }
    }
    state.well.spawn(1, kShaftColumn, kSpawnRow, 3);
    state.scoreBonus = {true, 1 + (15 * 5) % kWellColumns, 15, 0};
    state.clearAllBonus = {true, 1 + (18 * 5) % kWellColumns, 18, 0};
    state.hardDrop = true;  // two rows per step event at 30 frames per second
    return state;
}

// One frame of play with a step event, blocked sideways moves on both held keys, both bonuses
// checked and a scan for full rows.
void BM_TickCrowdedWell(benchmark::State& bench) {
    GameState state = crowdedGame();
    const auto piece = state.well.piece;
    Screen screen = Screen::Playing;
    RecordingAudio audio;
    ScriptedHeldKeys keys;
    keys.press(kVkLeft);
    keys.press(kVkRight);
    keys.press(kVkDown);
    for (auto _ : bench) {
        state.well.piece = piece;
        state.lastStepTime = -1.0f;
        state.leftMoveTime = state.rightMoveTime = -1.0f;
        tick(state, screen, 0.5f, 30.0f, keys, audio);
        benchmark::DoNotOptimize(state.well.piece);
    }
    if (!state.well.pieceFalling || state.well.landed.size() != 220) {
        bench.SkipWithError("the scene changed during the run");
    }
}
BENCHMARK(BM_TickCrowdedWell);

// The per-frame animation update with every landed cube sinking, the piece turning, sliding
// and dropping, and a full vanishing effect running.
void BM_AdvanceAnimationsCrowdedWell(benchmark::State& bench) {
    GameState state = crowdedGame();
    state.frameRate = 1.0e9f;  // progress grows too little to end anything during the run
    for (Cell& cell : state.well.piece) {
        cell.rotating = cell.slidingLeft = cell.dropping = true;
    }
    while (!state.well.clearing.full()) {
        state.well.clearing.pushBack(state.well.landed[0]);
    }
    state.well.clearEffectProgress = 0.0f;
    for (auto _ : bench) {
        advanceAnimations(state);
        benchmark::DoNotOptimize(state.well.landed[0]);
    }
}
BENCHMARK(BM_AdvanceAnimationsCrowdedWell);

}  // namespace
