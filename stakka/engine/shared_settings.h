#pragma once

#include <cstdint>

#include "records/settings.h"

// The shared values of a settings message, in wire order; the settings message carries exactly
// these fields, so the wire format uses this record as it is.
struct SharedSettings {
    std::int32_t paused = 0;
    std::int32_t preview = 0;
    std::int32_t game_over = 0;
    std::int32_t lineup = 0;
    std::int32_t ghost = 0;
    std::int32_t penalty = 0;
    std::int32_t speedup = 0;
    std::int32_t start = 0;
    std::int32_t level_mode = 0;
    std::int32_t level_reset = 0;
    std::int32_t level_free = 0;
    std::int32_t level_rows = 0;
    std::int32_t level_start = 0;
    std::int32_t penalty_free = 0;
    std::int32_t speed_initial = 0;
    std::int32_t speed_final = 0;
    std::int32_t speed_pieces = 0;
};

// What a game tells its peer: every shared setting, with the game's game_over and the start
// flag (1 asks the peer to start a new game now).
SharedSettings ShareSettings(const GameSettings& settings, std::int32_t game_over,
                             std::int32_t start);
// Takes every shared setting of a received message into settings; game_over and start are
// the game's to act on.
void TakeSharedSettings(const SharedSettings& shared, GameSettings& settings);
