#pragma once

#include <cstdint>

#include "game/random.h"

// Sets the generator so that its next word is the given value (0..32767), which lets a test
// force a particular pick without searching for a seed.
inline void makeNextWord(Random& random, int word) {
    // The multiplier is odd, so it has an inverse modulo 2^32 (Newton's iteration doubles the
    // correct low bits each round).
    constexpr std::uint32_t kMultiplier = 214013u;
    constexpr std::uint32_t kIncrement = 2531011u;
    std::uint32_t inverse = kMultiplier;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - kMultiplier * inverse;
    }
    const std::uint32_t next = static_cast<std::uint32_t>(word) << 16;
    random.state = (next - kIncrement) * inverse;
}
