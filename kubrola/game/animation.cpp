#include "game/animation.h"

namespace {

constexpr float kRotateRate = 10.0f;
constexpr float kSlideRate = 12.0f;
constexpr float kLandedDropRate = 1.5f;
constexpr float kClearEffectRate = 1.5f;
// Summing rate / frameRate in floats falls a hair short of 1.0 (40 frames of 0.025 give
// 0.99999...), which would add a stray frame to an animation; sums this close count as done.
constexpr float kDoneThreshold = 1.0f - 1.0e-5f;

// One frame of one animation. Without a frame rate (or a usable rate) the animation ends at
// once: a drop that never finished would hold back the landing for good.
void advance(std::int32_t& running, float& progress, float rate, float frameRate) {
    if (running == 0) {
        return;
    }
    if (!(frameRate > 0.0f) || !(rate > 0.0f)) {
        running = 0;
        return;
    }
    const float next = progress + rate / frameRate;
    if (next >= kDoneThreshold) {
        running = 0;  // the progress keeps its last stored value
    } else {
        progress = next;
    }
}

void advanceClearEffect(Well& well, float frameRate) {
    if (well.clearEffectProgress < kDoneThreshold && frameRate > 0.0f) {
        // Stored even past 1.0: this frame still draws the cubes at their final place.
        well.clearEffectProgress += kClearEffectRate / frameRate;
        return;
    }
    well.clearEffectProgress = 1.0f;
    well.clearing.clear();
}

}  // namespace

void advanceAnimations(GameState& state) {
    const float frameRate = state.frameRate;
    Well& well = state.well;
    if (well.pieceFalling) {
        for (Cell& cell : well.piece) {
            advance(cell.rotating, cell.rotateProgress, kRotateRate, frameRate);
            advance(cell.dropping, cell.dropProgress, state.fallSpeed, frameRate);
            advance(cell.slidingLeft, cell.slideLeftProgress, kSlideRate, frameRate);
            advance(cell.slidingRight, cell.slideRightProgress, kSlideRate, frameRate);
        }
    }
    // Landed cubes only ever animate their drop; leftover turn or slide flags stay as they are.
    for (Cell& cell : well.landed) {
        advance(cell.dropping, cell.dropProgress, kLandedDropRate, frameRate);
    }
    advanceClearEffect(well, frameRate);
}
