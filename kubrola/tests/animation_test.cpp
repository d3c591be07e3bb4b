/*
 * Checks how many calls to advanceAnimations each animation lasts and what progress it leaves
 * behind. stateWith builds a game state with one animation started, running reads whether it is
 * still going, and the tests step the state frame by frame between the two. One step adds the
 * animation's rate divided by the frame rate, so the expected values follow from those two
 * numbers.
 */
#include "game/animation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Animation { Turn, SlideLeft, SlideRight, PieceDrop, LandedDrop, ClearEffect };

// One cube stands for the whole piece. landed[0] is read without a size check, so LandedDrop needs
// a state that already has a landed cube.
bool running(const GameState& state, Animation animation) {
    const Cell& piece = state.well.piece[1];
    switch (animation) {
        case Animation::Turn:
            return piece.rotating;
        case Animation::SlideLeft:
            return piece.slidingLeft;
        case Animation::SlideRight:
            return piece.slidingRight;
        case Animation::PieceDrop:
            return piece.dropping;
        case Animation::LandedDrop:
            return state.well.landed[0].dropping;
        case Animation::ClearEffect:
            return !state.well.clearing.empty();
    }
    return false;
}

// A piece is spawned for every animation, even those that concern other cubes. The calls inside
// EXPECT_TRUE do the actual work and must stay.
GameState stateWith(Animation animation, float fallSpeed, float frameRate) {
    GameState state;
    state.fallSpeed = fallSpeed;
    state.frameRate = frameRate;
    Well& well = state.well;
    EXPECT_TRUE(well.spawn(6, kSpawnColumn, 10, 0));
    Cell moving;
    moving.column = 1;
    moving.row = 20;
    moving.dropping = true;
    switch (animation) {
        case Animation::Turn:
            well.rotate();
            break;
        case Animation::SlideLeft:
            well.moveLeft();
            break;
        case Animation::SlideRight:
            well.moveRight();
            break;
        case Animation::PieceDrop:
            EXPECT_TRUE(well.stepDown());
            break;
        case Animation::LandedDrop:
            EXPECT_TRUE(well.landed.pushBack(moving));
            break;
        case Animation::ClearEffect:
            EXPECT_TRUE(well.clearing.pushBack(moving));
            // The cube is put straight into the list without clearFullRows, so the effect's start
            // value is set by hand.
            well.clearEffectProgress = 0.0f;
            break;
    }
    return state;
}

struct DurationCase {
    const char* name;
    Animation animation;
    float fallSpeed;
    float frameRate;
    int frames;  // drawn frames until the animation is over
};

class AnimationLength : public testing::TestWithParam<DurationCase> {};

TEST_P(AnimationLength, EndsAfterRateOverFrameRateSteps) {
    const DurationCase& c = GetParam();
    GameState state = stateWith(c.animation, c.fallSpeed, c.frameRate);
    // Without this check an animation that never started would be counted as zero frames, hiding a
    // broken setup.
    ASSERT_TRUE(running(state, c.animation));
    int frames = 0;
    // The limit of 1000 turns an animation that never ends into a failed count instead of a hang.
    while (running(state, c.animation) && frames < 1000) {
        advanceAnimations(state);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
}

// A slide runs at 12 per second, so at 60 frames each step is 0.2 and 5 frames finish it. A piece
// drop uses the fall speed: 2 / 60 takes 30 frames, while 70 / 30 is past 1 in a single frame. A
// landed drop ignores the fall speed and takes 40 steps of 1.5 / 60. A frame rate or fall speed of
// zero ends the animation on the first frame instead of stalling it.
INSTANTIATE_TEST_SUITE_P(
    Rates, AnimationLength,
    testing::Values(DurationCase{"slide_left", Animation::SlideLeft, 1, 60, 5},
                    DurationCase{"slide_right", Animation::SlideRight, 1, 60, 5},
                    DurationCase{"turn", Animation::Turn, 1, 60, 6},
                    DurationCase{"piece_drop", Animation::PieceDrop, 2, 60, 30},
                    DurationCase{"fast_piece_drop", Animation::PieceDrop, 70, 30, 1},
                    DurationCase{"landed_drop", Animation::LandedDrop, 70, 60, 40},
                    // Stored past 1.0 on frame 40, emptied by the next frame.
                    DurationCase{"clear_effect", Animation::ClearEffect, 1, 60, 41},
                    DurationCase{"turn_unmeasured", Animation::Turn, 1, 0, 1},
                    DurationCase{"drop_unmeasured", Animation::PieceDrop, 1, 0, 1},
                    DurationCase{"landed_unmeasured", Animation::LandedDrop, 1, 0, 1},
                    DurationCase{"clear_unmeasured", Animation::ClearEffect, 1, 0, 1},
                    DurationCase{"drop_without_speed", Animation::PieceDrop, 0, 60, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Animation, ConcurrentAnimationsAdvanceEachAtItsOwnRate) {
    GameState state = stateWith(Animation::PieceDrop, 2, 60);
    state.well.moveLeft();
    advanceAnimations(state);
    advanceAnimations(state);
    for (const Cell& cell : state.well.piece) {
        // After two frames the slide stands at 0.4 and the drop at about 0.067, so neither has
        // ended or changed the other's rate.
        EXPECT_FLOAT_EQ(cell.slideLeftProgress, 2 * 12.0f / 60);
        EXPECT_FLOAT_EQ(cell.dropProgress, 2 * 2.0f / 60);
        EXPECT_TRUE(cell.slidingLeft && cell.dropping);
    }
}

TEST(Animation, FinishedAnimationKeepsItsLastStoredProgress) {
    GameState state = stateWith(Animation::SlideLeft, 1, 60);
    for (int frame = 0; frame < 5; ++frame) {
        advanceAnimations(state);
    }
    ASSERT_FALSE(state.well.piece[0].slidingLeft);
    // Four steps of 0.2 are stored. The fifth would reach 1, so it clears the flag and leaves 0.8
    // in place.
    EXPECT_FLOAT_EQ(state.well.piece[0].slideLeftProgress, 0.8f);
}

TEST(Animation, PieceOfTheLastGameIsNotAdvancedAndLandedCubesOnlyDrop) {
    GameState state = stateWith(Animation::SlideRight, 1, 60);
    // The piece is already sliding, so dropping and turning it as well gives its cubes three flags
    // at once before they land.
    ASSERT_TRUE(state.well.stepDown());
    state.well.rotate();
    state.well.land();
    // Landing leaves the old piece readable in the well. The copy shows that advancing changes
    // nothing in it.
    const auto piece = state.well.piece;
    advanceAnimations(state);
    EXPECT_EQ(state.well.piece, piece);
    for (const Cell& cell : state.well.landed) {
        EXPECT_TRUE(cell.rotating && cell.slidingRight) << "leftover flags stay set";
        EXPECT_EQ(cell.rotateProgress, 0.0f);
        EXPECT_FLOAT_EQ(cell.dropProgress, 1.5f / 60);
    }
}

TEST(Animation, IdleEffectEmptiesTheClearingListAndSettlesAtOne) {
    GameState state = stateWith(Animation::ClearEffect, 1, 60);
    state.well.clearEffectProgress = 0.99f;
    advanceAnimations(state);
    // 0.99 + 0.025 is 1.015, which is stored although it is past the end, unlike the last step of
    // a slide. Only the next call empties the list and sets exactly 1.
    EXPECT_FLOAT_EQ(state.well.clearEffectProgress, 0.99f + 1.5f / 60);
    EXPECT_EQ(state.well.clearing.size(), 1u) << "drawn once more past the end";
    advanceAnimations(state);
    EXPECT_EQ(state.well.clearEffectProgress, 1.0f);
    EXPECT_TRUE(state.well.clearing.empty());
}

TEST(Animation, RowClearDuringTheEffectRestartsItForEveryCube) {
    GameState state;
    state.frameRate = 60;
    Well& well = state.well;
    for (int clear = 0; clear < 2; ++clear) {
        for (int column = 1; column <= kWellColumns; ++column) {
            Cell cell;
            cell.column = column;
            cell.row = 20;
            ASSERT_TRUE(well.landed.pushBack(cell));
        }
        ASSERT_EQ(well.clearFullRows(), 1);
        // Twenty frames bring the effect to 0.5, so the second row clears while the first is still
        // fading.
        for (int frame = 0; frame < 20; ++frame) {
            advanceAnimations(state);
        }
    }
    // Both rows of 12 cubes are still listed. Progress is 0.5 and not 1.0, which shows that the
    // second clear started the effect over for all of them.
    EXPECT_EQ(well.clearing.size(), 24u);
    EXPECT_FLOAT_EQ(well.clearEffectProgress, 20 * 1.5f / 60);
}

}  // namespace
