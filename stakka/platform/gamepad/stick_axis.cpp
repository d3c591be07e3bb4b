/*
 * Latches an axis direction between two thresholds: 12000 keeps +1 going but cannot start it from
 * 0.
 */
#include "platform/gamepad/stick_axis.h"

int StickAxis::Update(int position) {
    if (position >= kOnAt) {
        direction_ = 1;
    } else if (position <= -kOnAt) {
        direction_ = -1;
    } else if ((direction_ > 0 && position < kOffBelow) ||
               (direction_ < 0 && position > -kOffBelow)) {
        direction_ = 0;
    }
    return direction_;
}
