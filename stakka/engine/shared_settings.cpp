/*
 * Copies settings between a game's GameSettings and the SharedSettings record through one table of
 * member-pointer pairs. ShareSettings walks the table outward and TakeSharedSettings walks the
 * same table back, so a field added as one row travels in both directions. Neither function keeps
 * any state between calls.
 */
#include "engine/shared_settings.h"

namespace {

// The settings that travel, each once: a settings message field and its GameSettings field.
struct SharedField {
    std::int32_t SharedSettings::*message;
    std::int32_t GameSettings::*setting;
};

constexpr SharedField kSharedFields[] = {
    {&SharedSettings::paused, &GameSettings::paused},
    {&SharedSettings::preview, &GameSettings::preview},
    {&SharedSettings::lineup, &GameSettings::lineup},
    {&SharedSettings::ghost, &GameSettings::ghost},
    {&SharedSettings::penalty, &GameSettings::penalty},
    {&SharedSettings::speedup, &GameSettings::speedup},
    {&SharedSettings::level_mode, &GameSettings::level_mode},
    {&SharedSettings::level_reset, &GameSettings::level_reset},
    {&SharedSettings::level_free, &GameSettings::level_free},
    {&SharedSettings::level_rows, &GameSettings::level_rows},
    {&SharedSettings::level_start, &GameSettings::level_start},
    {&SharedSettings::penalty_free, &GameSettings::penalty_free},
    {&SharedSettings::speed_initial, &GameSettings::speed_initial},
    {&SharedSettings::speed_final, &GameSettings::speed_final},
    {&SharedSettings::speed_pieces, &GameSettings::speed_pieces},
};

}  // namespace

SharedSettings ShareSettings(const GameSettings& settings, std::int32_t game_over,
                             std::int32_t start) {
    SharedSettings shared;
    for (const SharedField& field : kSharedFields) {
        shared.*field.message = settings.*field.setting;
    }
    // Neither value has a row in the table, so the caller's arguments are their only source;
    // without these lines both would go out as 0.
    shared.game_over = game_over;
    shared.start = start;
    return shared;
}

// Fields of settings that have no row in the table keep their present values.
void TakeSharedSettings(const SharedSettings& shared, GameSettings& settings) {
    for (const SharedField& field : kSharedFields) {
        settings.*field.setting = shared.*field.message;
    }
}
