#pragma once

#include <functional>

// The application clock: seconds since start, standing still while it is stopped. Stops nest
// (menus, dialogs and explicit pauses may overlap); the clock runs only at nesting zero.
class AppClock {
public:
    // Real time in seconds from an arbitrary origin; injectable so tests can drive it.
    using TimeSource = std::function<double()>;

    explicit AppClock(TimeSource realTime);

    // Restarts the clock at 0 and clears every stop.
    void reset();
    // Adds (stop = true) or removes (stop = false) one level of stopping; removing at zero is
    // ignored, so an unmatched resume cannot make the clock run ahead.
    void stop(bool stop);
    bool stopped() const { return stopCount_ > 0; }
    int stopCount() const { return stopCount_; }
    // Application time now, in seconds.
    double now() const;
    // Real time now, from the source; the frame-rate measurement runs on it.
    double realNow() const { return realTime_(); }

private:
    TimeSource realTime_;
    double origin_ = 0.0;     // real time that corresponds to application time 0
    double stoppedAt_ = 0.0;  // real time when the current stop began
    int stopCount_ = 0;
};
