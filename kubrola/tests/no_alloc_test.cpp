// Proves that a whole game runs without touching the heap inside the per-frame calls. This
// program replaces the global allocation functions, so it is a test binary of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "doubles/autopilot.h"
#include "doubles/recording_audio.h"
#include "doubles/scripted_held_keys.h"
#include "game/animation.h"
#include "game/progress.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

// Counts the allocations made while it is alive.
class AllocationWindow {
public:
    AllocationWindow() { counting.store(true); }
    ~AllocationWindow() { counting.store(false); }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;
};

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

TEST(NoAllocation, TheCounterSeesAnAllocation) {
    const long before = allocations.load();
    {
        AllocationWindow window;
        delete new int(7);
    }
    EXPECT_EQ(allocations.load() - before, 1);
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

    const long before = allocations.load();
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
            AllocationWindow window;
            tick(*state, screen, now, frame < 30 ? 0.0f : 60.0f, keys, audio);
            advanceAnimations(*state);
        }
        if (!wasFalling && state->well.pieceFalling && state->gameSeconds < 300) {
            pilot.takeOver(*state, Autopilot::BonusWish::Seek, Autopilot::BonusWish::Seek);
        }
    }
    EXPECT_EQ(allocations.load() - before, 0);
    // The game really went through its paths.
    EXPECT_EQ(screen, Screen::GameOver);
    EXPECT_GT(audio.count(kSoundFill), 10);
    EXPECT_GT(audio.count(kSoundBonus), 0);
    EXPECT_GT(audio.count(kSoundGetBonus), 0);
    EXPECT_GT(state->level, 2);
}

}  // namespace
