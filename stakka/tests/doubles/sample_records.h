/*
 * Fills one fixed set of settings, keys and scores and compares loaded records with it. A test
 * builds a SampleRecords, passes its three members through whatever stores them, and hands the
 * results to ExpectSameRecords along with the original. The members are ordinary copies, so a test
 * may alter its own set without touching another's.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "records/high_scores.h"
#include "records/settings.h"

// Settings, keys and records in which every value differs from its default, with texts that
// a store format could trip over (a host name, commas, quotes, '=', ';', '#', an empty name).
struct SampleRecords {
    // Designated initialisers must follow the order in which GameSettings declares its fields; an
    // entry out of order does not compile.
    GameSettings settings{.paused = 1,
                          .preview = 0,
                          .lineup = 0,
                          .ghost = 1,
                          .animation = 1,
                          .speedup = 0,
                          .beep = 0,
                          .penalty = 0,
                          .num_players = 2,
                          .client_port = 6001,
                          .server_port = 6002,
                          .client_address = "game-host.example.net",
                          .speed_initial = 15,
                          .speed_final = 4,
                          .speed_pieces = 33,
                          .level_mode = 1,
                          .level_reset = 1,
                          .level_free = 7,
                          .level_rows = 25,
                          .level_start = 3,
                          .penalty_free = 8,
                          .highlight_mode = 0,
                          .background_image = "/home/u/back drop, 1.bmp",
                          .game_image = "C:/odd;path=#1.bmp"};
    KeyTable keys = SampleKeys();
    HighScoreTable scores = SampleScores();

    // Three bindings are replaced; the others stay as KeyTable's own construction leaves them.
    static KeyTable SampleKeys() {
        KeyTable keys;
        keys.sets[kKeySetPlayer1][kActionRotate] = {0, 0};  // an action without a key
        keys.sets[kKeySetSingle][kActionDrop] = {13, 284};  // keypad Enter
        keys.sets[kKeySetPlayer2][kActionLeft] = {100, 75};
        return keys;
    }
    static HighScoreTable SampleScores() {
        HighScoreTable scores;
        // Values are tied to the row so that swapped rows or columns show up: row 3 becomes 897,
        // 4, 5 and the name n=3, "x".
        for (int row = 0; row < kHighScoreRows; ++row) {
            scores.entries[row] = {900 - row, row + 1, row + 2,
                                   "n=" + std::to_string(row) + ", \"x\""};
        }
        // Row 9 keeps its numbers 891, 10 and 11 and loses only its name.
        scores.entries[9].name = "";
        scores.network_wins = 1;
        scores.network_loses = 2;
        scores.dual_1 = 3;
        scores.dual_2 = 4;
        return scores;
    }
};

inline void ExpectSameRecords(const GameSettings& settings, const KeyTable& keys,
                              const HighScoreTable& scores, const SampleRecords& expected) {
    // This line can only report true or false, so the texts are compared again below, where a
    // failure prints both strings.
    EXPECT_TRUE(settings == expected.settings);
    EXPECT_EQ(settings.client_address, expected.settings.client_address);
    EXPECT_EQ(settings.background_image, expected.settings.background_image);
    EXPECT_EQ(settings.game_image, expected.settings.game_image);
    EXPECT_TRUE(keys.sets == expected.keys.sets);
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_TRUE(scores.entries[row] == expected.scores.entries[row]) << "row " << row;
        EXPECT_EQ(scores.entries[row].name, expected.scores.entries[row].name);
    }
    // The loop looks at entries only; the win, lose and dual counters can be noticed only by this
    // comparison.
    EXPECT_TRUE(scores == expected.scores);
}
