#include "platform/app/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

// Runs frames for `seconds` of simulated real time: each waits as the pacer says, takes
// `render` seconds to draw, and its swap blocks until the next multiple of `vsync` (0 = swaps
// return at once). Returns the number of frames made.
int runFrames(FramePacer& pacer, double seconds, double render, double vsync) {
    double now = 0.0;
    int frames = 0;
    while (now < seconds) {
        now += pacer.waitBefore(now);
        const double started = now;
        now += render;
        if (vsync > 0.0) {
            now = (static_cast<long>(now / vsync) + 1) * vsync;
        }
        pacer.framePresented(started);
        ++frames;
    }
    return frames;
}

TEST(FramePacer, SwapsThatWaitForTheDisplaySetThePaceAlone) {
    FramePacer pacer;
    pacer.start(60.0, false);
    const int frames = runFrames(pacer, 2.0, 0.002, 1.0 / 60.0);
    EXPECT_FALSE(pacer.spacing());
    EXPECT_NEAR(frames, 120, 2);
}

TEST(FramePacer, SwapsThatReturnAtOnceAreSpacedToTheRefreshRate) {
    struct Case {
        double reportedHz;
        double pacedHz;
    };
    // Rates out of range are unknown and taken as 60 Hz.
    const Case cases[] = {{60.0, 60.0}, {75.0, 75.0}, {144.0, 144.0},
                          {0.0, 60.0},  {-1.0, 60.0}, {1000.0, 60.0}};
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.start(c.reportedHz, false);
        const int frames = runFrames(pacer, 4.0, 0.003, 0.0);
        EXPECT_TRUE(pacer.spacing()) << c.reportedHz;
        // The first few frames run free until the swaps are found not to wait.
        EXPECT_LE(frames, 4.0 * c.pacedHz + FramePacer::kProbeFrames + 1) << c.reportedHz;
        EXPECT_GE(frames, 4.0 * c.pacedHz - 2) << c.reportedHz;
    }
}

TEST(FramePacer, FramesSlowerThanTheDisplayAreNotHeldBack) {
    FramePacer pacer;
    pacer.start(60.0, false);
    EXPECT_EQ(runFrames(pacer, 1.0, 0.025, 0.0), 40);
    EXPECT_FALSE(pacer.spacing());
    // Once they get quick, they are spaced.
    runFrames(pacer, 1.0, 0.001, 0.0);
    EXPECT_TRUE(pacer.spacing());
}

TEST(FramePacer, UnpacedFramesFollowEachOtherAtOnce) {
    FramePacer pacer;
    pacer.start(60.0, true);
    EXPECT_EQ(runFrames(pacer, 1.0, 0.002, 0.0), 500);
    EXPECT_EQ(pacer.waitBefore(0.0), 0.0);
}

TEST(FramePacer, AStalledFrameDoesNotBringABurstAfterIt) {
    FramePacer pacer;
    pacer.start(50.0, false);
    runFrames(pacer, 1.0, 0.001, 0.0);
    ASSERT_TRUE(pacer.spacing());
    double now = 10.0;  // far behind the pace: a stall
    pacer.framePresented(now);
    now += 0.001;
    EXPECT_NEAR(pacer.waitBefore(now), 0.019, 1e-9);
}

TEST(FramePacer, StartingAgainForgetsTheSpacing) {
    FramePacer pacer;
    pacer.start(60.0, false);
    runFrames(pacer, 1.0, 0.001, 0.0);
    ASSERT_TRUE(pacer.spacing());
    pacer.start(60.0, false);
    EXPECT_FALSE(pacer.spacing());
    EXPECT_EQ(pacer.waitBefore(100.0), 0.0);
}

}  // namespace
