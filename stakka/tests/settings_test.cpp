/*
 * Runs LoadSettings and SaveSettings against a store in memory, and checks how KeyTable picks a
 * key set and finds an action. LoadFrom loads into fresh records, so a value the store lacks shows
 * up as its default. StoredInt looks into the store's own map instead, to see what was really
 * written and under which key. Each test builds its own store, so no value passes from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "doubles/memory_store.h"
#include "doubles/sample_records.h"
#include "records/settings.h"

namespace {

// Gathers the three records that one LoadSettings call fills, so that a test can look at them
// together.
struct Loaded {
    GameSettings settings;
    KeyTable keys;
    HighScoreTable scores;
};

Loaded LoadFrom(MemoryStore& store) {
    Loaded loaded;
    LoadSettings(store, loaded.settings, loaded.keys, loaded.scores);
    return loaded;
}

// A missing key fails the test but still returns -999, which no table here expects, so the end
// iterator is never read. A value held as another type makes std::get throw.
int32_t StoredInt(const MemoryStore& store, std::string_view group, const std::string& key) {
    auto it = store.values.find({std::string(group), key});
    EXPECT_NE(it, store.values.end()) << key;
    return it == store.values.end() ? -999 : std::get<int32_t>(it->second);
}

// The 54 settings are the 21 numbers below, three texts, and 30 key numbers: three key sets of
// five actions with a data and a code number each.
TEST(Settings, EmptyStoreGivesDefaultsAndSaveWritesAllNinetyEightKeys) {
    MemoryStore store;
    Loaded loaded = LoadFrom(store);
    SaveSettings(store, loaded.settings, loaded.keys, loaded.scores);
    EXPECT_EQ(store.CountIn("Settings"), 54);
    EXPECT_EQ(store.CountIn("HighScores"), 44);
    EXPECT_EQ(store.values.size(), 98u);

    const std::pair<const char*, int32_t> settings[] = {
        {"paused", 0},         {"preview", 1},        {"lineup", 1},         {"ghost", 0},
        {"animation", 0},      {"speedup", 1},        {"beep", 1},           {"penalty", 1},
        {"num_players", 1},    {"client_port", 5150}, {"server_port", 5150}, {"speed_initial", 19},
        {"speed_final", 1},    {"speed_pieces", 20},  {"level_mode", 0},     {"level_reset", 0},
        {"level_free", 5},     {"level_rows", 10},    {"level_start", 0},    {"penalty_free", 2},
        {"highlight_mode", 1},
    };
    for (const auto& [key, value] : settings) {
        EXPECT_EQ(StoredInt(store, "Settings", key), value) << key;
    }
    // The fallback "?" differs from the texts expected here, so a key that was not written fails
    // instead of passing as its default.
    EXPECT_EQ(store.ReadString("Settings", "client_address", "?"), "127.0.0.1");
    EXPECT_EQ(store.ReadString("Settings", "background_image", "?"), "");
    EXPECT_EQ(store.ReadString("Settings", "game_image", "?"), "");
    EXPECT_EQ(store.ReadString("HighScores", "name_10", "?"), kBlankName);
    EXPECT_EQ(StoredInt(store, "HighScores", "pieces_10"), 0);
    EXPECT_EQ(StoredInt(store, "HighScores", "network_loses"), 0);
}

TEST(Settings, DefaultKeyBindingsAreStoredUnderTheirNames) {
    const std::pair<const char*, int32_t> bindings[] = {
        {"single_rotate_data", 328}, {"single_rotate_code", 38},  {"single_down_data", 336},
        {"single_down_code", 40},    {"single_left_data", 331},   {"single_left_code", 37},
        {"single_right_data", 333},  {"single_right_code", 39},   {"single_drop_data", 57},
        {"single_drop_code", 32},    {"player1_rotate_data", 17}, {"player1_rotate_code", 87},
        {"player1_down_data", 31},   {"player1_down_code", 83},   {"player1_left_data", 30},
        {"player1_left_code", 65},   {"player1_right_data", 32},  {"player1_right_code", 68},
        {"player1_drop_data", 57},   {"player1_drop_code", 32},   {"player2_rotate_data", 328},
        {"player2_rotate_code", 38}, {"player2_down_data", 336},  {"player2_down_code", 40},
        {"player2_left_data", 331},  {"player2_left_code", 37},   {"player2_right_data", 333},
        {"player2_right_code", 39},  {"player2_drop_data", 28},   {"player2_drop_code", 13},
    };
    MemoryStore store;
    SaveSettings(store, GameSettings{}, KeyTable{}, HighScoreTable{});
    for (const auto& [key, value] : bindings) {
        EXPECT_EQ(StoredInt(store, "Settings", key), value) << key;
    }
    // The spare set has no stored names in the list above; it keeps the value of a default
    // KeyBindingSet.
    EXPECT_EQ(KeyTable{}.sets[kKeySetSpare], KeyBindingSet{});
}

TEST(Settings, EveryValueSurvivesARoundTrip) {
    const SampleRecords sample;
    MemoryStore store;
    SaveSettings(store, sample.settings, sample.keys, sample.scores);
    // The count is the same as for the defaults, so no sample value makes the save drop or add a
    // key.
    EXPECT_EQ(store.values.size(), 98u);
    const Loaded loaded = LoadFrom(store);
    ExpectSameRecords(loaded.settings, loaded.keys, loaded.scores, sample);
}

// Bad values are mended in three ways. Speeds, levels and free penalties go to the nearest limit,
// so a speed_initial of 400 becomes 19. Player counts and ports go back to their default, so 3
// players become 1, not 2. Flags become 1 for a value that isn't 0, so 7 and -1 both read as 1.
TEST(Settings, OutOfRangeStoreValuesAreBroughtIntoRange) {
    struct Case {
        const char* key;
        int32_t stored;
        // The pointer to member lets one loop check a different field for each case.
        int32_t GameSettings::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"num_players", 0, &GameSettings::num_players, 1},
        {"num_players", 3, &GameSettings::num_players, 1},
        {"num_players", -2, &GameSettings::num_players, 1},
        {"speed_initial", 0, &GameSettings::speed_initial, 1},
        {"speed_initial", -40, &GameSettings::speed_initial, 1},
        {"speed_initial", 400, &GameSettings::speed_initial, 19},
        {"speed_final", 0, &GameSettings::speed_final, 1},
        {"speed_final", 30, &GameSettings::speed_final, 19},
        {"speed_pieces", 0, &GameSettings::speed_pieces, 1},
        {"speed_pieces", -7, &GameSettings::speed_pieces, 1},
        {"level_rows", 0, &GameSettings::level_rows, 5},
        {"level_rows", -1, &GameSettings::level_rows, 5},
        {"level_rows", 5000, &GameSettings::level_rows, 100},
        {"level_start", -3, &GameSettings::level_start, 0},
        {"level_start", 60, &GameSettings::level_start, 19},
        {"level_free", 11, &GameSettings::level_free, 9},
        {"level_free", -1, &GameSettings::level_free, 1},
        {"penalty_free", 0, &GameSettings::penalty_free, 1},
        {"penalty_free", 99, &GameSettings::penalty_free, 9},
        {"ghost", 7, &GameSettings::ghost, 1},
        {"paused", -1, &GameSettings::paused, 1},
        {"server_port", 70000, &GameSettings::server_port, 5150},
        {"client_port", -1, &GameSettings::client_port, 5150},
    };
    for (const Case& c : cases) {
        // A fresh store holds just the one bad value. The speed_final case of 30 relies on this:
        // speed_initial stays at its default of 19, so 19 is still allowed.
        MemoryStore store;
        store.WriteInt("Settings", c.key, c.stored);
        EXPECT_EQ(LoadFrom(store).settings.*c.field, c.expected) << c.key << " " << c.stored;
    }
}

// Both numbers are in range by themselves; it is the pair that breaks the rule. The final speed
// comes down to 5, and the initial one is not raised.
TEST(Settings, SpeedFinalNeverExceedsSpeedInitial) {
    MemoryStore store;
    store.WriteInt("Settings", "speed_initial", 5);
    store.WriteInt("Settings", "speed_final", 12);
    EXPECT_EQ(LoadFrom(store).settings.speed_final, 5);
}

TEST(Settings, TextWhereANumberBelongsReadsAsTheDefault) {
    MemoryStore store;
    store.WriteString("Settings", "speed_initial", "fast");
    store.WriteString("HighScores", "score_1", "lots");
    const Loaded loaded = LoadFrom(store);
    EXPECT_EQ(loaded.settings.speed_initial, 19);
    // Keys count from 1 and entries from 0, so score_1 belongs to entries[0].
    EXPECT_EQ(loaded.scores.entries[0].score, 0);
}

// A combination that fits no local player gets the spare set. In a network game board 0 uses the
// single-player keys, and board 1 gets the spare set.
TEST(KeyTable, SetsArePickedByModeAndPlayerAndCodeZeroMatchesNothing) {
    struct Case {
        bool network;
        int players, board, set;
    };
    const Case cases[] = {
        {false, 1, 0, kKeySetSingle}, {false, 2, 0, kKeySetPlayer1}, {false, 2, 1, kKeySetPlayer2},
        {true, 2, 0, kKeySetSingle},  {true, 1, 1, kKeySetSpare},    {false, 1, 1, kKeySetSpare},
        {false, 3, 0, kKeySetSpare},  {false, 0, 0, kKeySetSpare},   {false, 2, -1, kKeySetSpare},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyTable::SetFor(c.network, c.players, c.board), c.set)
            << c.network << " " << c.players << " " << c.board;
    }
    KeyTable keys;
    // The arguments are set, code, data, and both numbers must match: code 37 with data 331 is the
    // left key, while the same code with data 75 finds nothing.
    EXPECT_EQ(keys.FindAction(kKeySetSingle, 37, 331), kActionLeft);
    EXPECT_EQ(keys.FindAction(kKeySetSingle, 37, 75), -1);  // keypad 4 shares the code
    EXPECT_EQ(keys.FindAction(kKeySetPlayer2, 13, 28), kActionDrop);
    // A cleared binding is stored as two zeros. Without the rule for code 0, a key that reports
    // zeros would match it and move the piece.
    keys.sets[kKeySetSingle][kActionDown] = {0, 0};
    EXPECT_EQ(keys.FindAction(kKeySetSingle, 0, 0), -1);
    EXPECT_EQ(keys.FindAction(kKeySetSpare, 0, 0), -1);
    // A set number outside the table gives -1, the same answer as a key without an action.
    EXPECT_EQ(keys.FindAction(7, 37, 331), -1);
}

}  // namespace
