#include "platform/app/frame_pacer.h"

void FramePacer::start(double refreshHz, bool unpaced) {
    const bool known = refreshHz >= kLowestRefreshHz && refreshHz <= kHighestRefreshHz;
    *this = FramePacer{};
    period_ = 1.0 / (known ? refreshHz : kDefaultRefreshHz);
    unpaced_ = unpaced;
}

double FramePacer::waitBefore(double now) const {
    if (!spacing_) {
        return 0.0;
    }
    const double wait = nextStart_ - now;
    return wait > kEarlySeconds ? wait : 0.0;
}

void FramePacer::framePresented(double started) {
    if (unpaced_) {
        return;
    }
    if (spacing_) {
        // On a fixed grid, so an early or late wake-up does not shift the pace; a frame that
        // missed its slot altogether starts the grid again.
        nextStart_ += period_;
        if (started > nextStart_) {
            nextStart_ = started + period_;
        }
        return;
    }
    if (lastStart_ >= 0.0) {
        const bool quick = started - lastStart_ < kQuickShare * period_;
        const int slot = probed_ % kProbeFrames;
        if (probed_ >= kProbeFrames && quick_[slot]) {
            --quickCount_;
        }
        quick_[slot] = quick;
        quickCount_ += quick ? 1 : 0;
        ++probed_;
        if (probed_ >= kProbeFrames && 2 * quickCount_ >= kProbeFrames) {
            spacing_ = true;
            nextStart_ = started + period_;
        }
    }
    lastStart_ = started;
}
