#pragma once

#include <cstdint>

// The figures of a board that a stats message carries, in wire order.
struct BoardStats {
    std::int32_t score = 0;
    std::int32_t pieces = 0;
    std::int32_t rows = 0;
    std::int32_t level = 0;
    std::int32_t speed = 0;
};
