/*
 * Counts frames and, once over a second has passed, divides them by the real time taken and starts
 * again.
 */
#include "platform/app/frame_rate_meter.h"

void FrameRateMeter::reset(double now) {
    lastMeasurement_ = now;
    frames_ = 0;
    rate_ = 0.0f;
}

void FrameRateMeter::countFrame(double now) {
    ++frames_;
    const double passed = now - lastMeasurement_;
    if (passed > kIntervalSeconds) {
        rate_ = static_cast<float>(frames_ / passed);
        lastMeasurement_ = now;
        frames_ = 0;
    }
}
