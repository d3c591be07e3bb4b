/*
 * Checks that game settings pass through a SharedSettings message without being mixed up or
 * spilling into settings the message leaves out. Distinct gives each shared setting its own
 * number, and WithOwnChoices changes some of the others, so a swapped or overwritten field shows.
 */
#include "engine/shared_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Every shared setting a different value, so that two fields mixed up show.
GameSettings Distinct() {
    GameSettings s;
    s.paused = 1;
    s.preview = 2;
    s.lineup = 3;
    s.ghost = 4;
    s.penalty = 5;
    s.speedup = 6;
    s.level_mode = 7;
    s.level_reset = 8;
    s.level_free = 9;
    s.level_rows = 10;
    s.level_start = 11;
    s.penalty_free = 12;
    s.speed_initial = 13;
    s.speed_final = 14;
    s.speed_pieces = 15;
    return s;
}

TEST(SharedSettings, EachSettingTravelsInItsOwnFieldOfTheMessage) {
    // The arguments 20 and 21 become game_over and start, the third and eighth values below;
    // neither number occurs in Distinct.
    const SharedSettings shared = ShareSettings(Distinct(), 20, 21);
    // The settings message in wire order.
    const std::int32_t expected[] = {1, 2, 20, 3, 4, 5, 6, 21, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::int32_t actual[] = {shared.paused,      shared.preview,      shared.game_over,
                                   shared.lineup,      shared.ghost,        shared.penalty,
                                   shared.speedup,     shared.start,        shared.level_mode,
                                   shared.level_reset, shared.level_free,   shared.level_rows,
                                   shared.level_start, shared.penalty_free, shared.speed_initial,
                                   shared.speed_final, shared.speed_pieces};
    // std::equal stops at the end of actual, so expected must be at least as long. Both hold 17
    // values, and a new field belongs in both lists.
    EXPECT_TRUE(std::equal(std::begin(actual), std::end(actual), std::begin(expected)));
}

// The choices no message carries, made differently from the defaults.
GameSettings WithOwnChoices(GameSettings s) {
    s.animation = 1;
    s.beep = 0;
    s.highlight_mode = 0;
    s.num_players = 2;
    s.server_port = 7000;
    s.client_address = "example.org";
    return s;
}

TEST(SharedSettings, TakingAMessageOverChangesTheSharedSettingsOnly) {
    GameSettings local = WithOwnChoices(GameSettings{});
    TakeSharedSettings(ShareSettings(Distinct(), 1, 1), local);
    // The expected record is built the other way round, with the local choices laid over Distinct,
    // so a lost shared value and an overwritten local one both fail.
    EXPECT_EQ(local, WithOwnChoices(Distinct()));
}

}  // namespace
