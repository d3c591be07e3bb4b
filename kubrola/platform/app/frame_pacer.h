#pragma once

#include <array>

// Keeps frames to the display's pace. Swaps are asked to wait for the display; where the
// driver lets them return at once instead (a software renderer, most virtual displays), it
// spaces frames one refresh period apart. Times are seconds of real time.
class FramePacer {
public:
    static constexpr double kDefaultRefreshHz = 60.0;
    // Out of this range a reported refresh rate is taken as unknown.
    static constexpr double kLowestRefreshHz = 20.0;
    static constexpr double kHighestRefreshHz = 500.0;
    // Frames that follow each other in less than this share of the period show that the swaps
    // do not wait for the display.
    static constexpr double kQuickShare = 0.8;
    // Of this many frames in a row, half quick ones start the spacing.
    static constexpr int kProbeFrames = 20;
    // A frame may start this early: timers wake on whole milliseconds.
    static constexpr double kEarlySeconds = 0.001;

    // Starts afresh for a new device on a screen of refreshHz (unknown when out of range).
    // Unpaced, frames follow one another at once, whatever the swaps do.
    void start(double refreshHz, bool unpaced);
    // Seconds to wait from `now` before the next frame may start; 0 when it may start now.
    double waitBefore(double now) const;
    // The frame that started at `started` has been swapped.
    void framePresented(double started);

    double period() const { return period_; }
    bool spacing() const { return spacing_; }

private:
    double period_ = 1.0 / kDefaultRefreshHz;
    bool unpaced_ = false;
    bool spacing_ = false;
    double nextStart_ = 0.0;
    double lastStart_ = -1.0;
    // The last kProbeFrames frame intervals, whether each was quick; a ring.
    std::array<bool, kProbeFrames> quick_{};
    int probed_ = 0;
    int quickCount_ = 0;
};
