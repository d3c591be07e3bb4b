#pragma once

// Frames per second over the last full measuring interval of just over one second of real
// time; 0 until the first interval has been measured.
class FrameRateMeter {
public:
    static constexpr double kIntervalSeconds = 1.0;

    // Starts measuring afresh at real time `now`.
    void reset(double now);
    // Counts one frame made at real time `now`.
    void countFrame(double now);
    float framesPerSecond() const { return rate_; }

private:
    double lastMeasurement_ = 0.0;
    int frames_ = 0;
    float rate_ = 0.0f;
};
