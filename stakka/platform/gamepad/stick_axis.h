#pragma once

// One axis of a stick as two directions with a dead zone. A direction goes on when the axis
// is pushed past kOnAt and off only once it is back inside kOffBelow, so a resting stick
// never moves a piece and one held near the edge does not chatter.
class StickAxis {
public:
    // Axis positions run from -32768 to 32767, as SDL reports them.
    static constexpr int kOnAt = 16384;     // half way
    static constexpr int kOffBelow = 9830;  // 30 % of the way

    // Takes the axis' new position; returns the direction now: -1, 0 or +1.
    int Update(int position);
    void Reset() { direction_ = 0; }

private:
    int direction_ = 0;
};
