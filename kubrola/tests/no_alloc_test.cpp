// Proves that a whole game runs without touching the heap inside the per-frame calls. This
// program replaces the global allocation functions, so it is a test binary of its own.
#include <gtest/gtest.h>

#include <memory>

#include "allocation_counter.h"

#include "doubles/autopilot.h"
#include "doubles/recording_audio.h"
#include "doubles/scripted_held_keys.h"
#include "game/animation.h"
#include "game/progress.h"

namespace {

// Counts the allocations made while it is alive.
class AllocationWindow {
public:
    explicit AllocationWindow(long& total) : total_(total), start_(allocation_counter::count) {}
    ~AllocationWindow() { total_ += allocation_counter::count - start_; }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

private:
    long& total_;
    long start_;
};

TEST(NoAllocation, TheCounterSeesAnAllocation) {
    long allocations = 0;
    {
        AllocationWindow window(allocations);
        delete new int(7);
    }
    EXPECT_EQ(allocations, 1);
}

TEST(NoAllocation, TickAndAnimationUpdateAllocateNothingDuringAWholeGame) {
    auto state = std::make_unique<GameState>();  // set up before counting starts
    Screen screen = Screen::Playing;
    RecordingAudio audio;
    ScriptedHeldKeys keys;
    Autopilot pilot;
    initGameValues(*state, 0.0f, 777);
    state->gameMode = 2;
    startGame(*state, 0.0f);

    long allocations = 0;
    int frame = 0;
    for (; frame < 600 * 60 && screen == Screen::Playing; ++frame) {
        const float now = static_cast<float>(frame) / 60.0f;
        if (state->gameSeconds < 300) {
            pilot.steer(*state, keys);
        } else {
            keys.releaseAll();
        }
        const bool wasFalling = state->well.pieceFalling;
        {
            AllocationWindow window(allocations);
            tick(*state, screen, now, frame < 30 ? 0.0f : 60.0f, keys, audio);
            advanceAnimations(*state);
        }
        if (!wasFalling && state->well.pieceFalling && state->gameSeconds < 300) {
            pilot.takeOver(*state, Autopilot::BonusWish::Seek, Autopilot::BonusWish::Seek);
        }
    }
    EXPECT_EQ(allocations, 0);
    // The game really went through its paths.
    EXPECT_EQ(screen, Screen::GameOver);
    EXPECT_GT(audio.count(kSoundFill), 10);
    EXPECT_GT(audio.count(kSoundBonus), 0);
    EXPECT_GT(audio.count(kSoundGetBonus), 0);
    EXPECT_GT(state->level, 2);
}

}  // namespace
