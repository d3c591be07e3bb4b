#pragma once

#include <array>
#include <cstdint>
#include <string>

// The text of an empty row; it also marks a row that was never filled.
inline constexpr const char* kBlankName = "<<<-<<--<--- blank --->-->>->>>";
inline constexpr int kHighScoreRows = 10;

struct HighScoreEntry {
    int32_t score = 0;
    int32_t rows = 0;
    int32_t pieces = 0;
    std::string name = kBlankName;

    friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};

// The ten best results (row 0 is rank 1) and the four win counters. The rows stay in
// descending score order only because every insertion goes through FindRank.
struct HighScoreTable {
    std::array<HighScoreEntry, kHighScoreRows> entries{};
    int32_t network_wins = 0;
    int32_t network_loses = 0;
    int32_t dual_1 = 0;
    int32_t dual_2 = 0;

    // The row a new score takes, or -1. A score equal to a stored one ranks below it, so a
    // score of 0 never qualifies.
    int FindRank(int32_t score) const;
    // Moves rows rank..8 down by one (row 9 falls off) and writes the entry at rank; a rank
    // outside 0..9 changes nothing.
    void Insert(int rank, const HighScoreEntry& entry);
    void ClearEntries();
    void ClearNetwork();
    void ClearTwoPlayer();

    friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;
};
