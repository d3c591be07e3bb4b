#pragma once

#include <cstdint>

inline constexpr int kRandomWordMax = 32767;

// The game's 32-bit linear congruential generator. Every pick consumes exactly one word, so
// the sequence of draws is reproducible from the seed.
struct Random {
    std::uint32_t state = 0;

    void seed(std::uint32_t value) { state = value; }
    // Advances the state and returns bits 16..30 of it: 0..32767.
    int randomWord();
    // A value in 0..n-1 from one word; 0 when n is not positive.
    int pick(int n);
};
