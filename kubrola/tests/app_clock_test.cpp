/*
 * Tests the clock with a time source set by hand and the frame rate meter with times passed in, so
 * nothing waits for real time. The clock counts from its construction and stands still while any
 * stop is outstanding. The meter divides frames by elapsed time once more than a second has
 * passed.
 */
#include "platform/app/app_clock.h"

#include <gtest/gtest.h>

#include "platform/app/frame_rate_meter.h"

namespace {

class AppClockTest : public ::testing::Test {
protected:
    // Declared before the clock, whose time source reads it through this. The start value of 100
    // shows that now() counts from the start and not from zero.
    double real = 100.0;
    AppClock clock{[this] { return real; }};
};

TEST_F(AppClockTest, CountsSecondsSinceStart) {
    real += 2.5;
    EXPECT_DOUBLE_EQ(clock.now(), 2.5);
}

TEST_F(AppClockTest, StandsStillWhileStoppedAndResumesWhereItStood) {
    real += 1.0;
    clock.stop(true);
    real += 5.0;
    EXPECT_DOUBLE_EQ(clock.now(), 1.0);
    clock.stop(false);
    real += 0.5;
    EXPECT_DOUBLE_EQ(clock.now(), 1.5);
}

TEST_F(AppClockTest, NestedStopsRunOnlyWhenAllAreLifted) {
    clock.stop(true);
    clock.stop(true);
    real += 1.0;
    clock.stop(false);
    real += 1.0;
    EXPECT_DOUBLE_EQ(clock.now(), 0.0);
    clock.stop(false);
    real += 1.0;
    EXPECT_DOUBLE_EQ(clock.now(), 1.0);
}

TEST_F(AppClockTest, UnmatchedResumeDoesNotRunAhead) {
    clock.stop(false);
    // A count of -1 would make the next stop only bring it back to 0, and the clock would keep
    // running.
    EXPECT_EQ(clock.stopCount(), 0);
    real += 1.0;
    EXPECT_DOUBLE_EQ(clock.now(), 1.0);
}

TEST(FrameRateMeter, ZeroUntilTheFirstFullInterval) {
    FrameRateMeter meter;
    meter.reset(0.0);
    for (int i = 1; i <= 60; ++i) {
        meter.countFrame(i / 60.0);  // the 60th frame is at exactly 1.0 s: not past it
    }
    EXPECT_EQ(meter.framesPerSecond(), 0.0f);
    // 61 frames in 61/60 s give 60 per second.
    meter.countFrame(61 / 60.0);
    EXPECT_NEAR(meter.framesPerSecond(), 60.0f, 0.01f);
}

TEST(FrameRateMeter, KeepsTheLastIntervalsRateUntilTheNext) {
    FrameRateMeter meter;
    meter.reset(0.0);
    meter.countFrame(0.5);
    meter.countFrame(1.25);  // 2 frames in 1.25 s
    EXPECT_NEAR(meter.framesPerSecond(), 1.6f, 1e-4f);
    // Only 0.25 s after the last measurement, so the old rate of 2 / 1.25 = 1.6 stays.
    meter.countFrame(1.5);
    EXPECT_NEAR(meter.framesPerSecond(), 1.6f, 1e-4f);
    meter.countFrame(2.5);  // 2 frames in 1.25 s again
    EXPECT_NEAR(meter.framesPerSecond(), 1.6f, 1e-4f);
}

}  // namespace
