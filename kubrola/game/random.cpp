#include "game/random.h"

namespace {

constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;

}  // namespace

int Random::randomWord() {
    state = state * kMultiplier + kIncrement;  // unsigned: wraps modulo 2^32
    return static_cast<int>((state >> 16) & 0x7fffu);
}

int Random::pick(int n) {
    const int r = randomWord();
    if (r == 0 || n <= 0) {
        return 0;
    }
    // 64-bit so that a large n cannot overflow the product.
    return static_cast<int>((static_cast<std::int64_t>(n) * r - 1) / kRandomWordMax);
}
