/*
 * Turns real time into application time by subtracting an origin that moves forward by the length
 * of each completed stop: with origin 0 and a stop from 10 to 15, real time 18 reads as 13.
 */
#include "platform/app/app_clock.h"

#include <utility>

AppClock::AppClock(TimeSource realTime) : realTime_(std::move(realTime)) {
    reset();
}

void AppClock::reset() {
    origin_ = realTime_();
    stoppedAt_ = origin_;
    stopCount_ = 0;
}

void AppClock::stop(bool stop) {
    if (stop) {
        if (stopCount_++ == 0) {
            stoppedAt_ = realTime_();
        }
        return;
    }
    if (stopCount_ == 0) {
        return;
    }
    if (--stopCount_ == 0) {
        // The stopped stretch is cut out of application time.
        origin_ += realTime_() - stoppedAt_;
    }
}

double AppClock::now() const {
    const double real = stopCount_ > 0 ? stoppedAt_ : realTime_();
    return real - origin_;
}
