/*
 * Finds the place of a new score and shifts rows to make room: the rank from FindRank goes to
 * Insert, which ignores the -1 of a score that missed the table.
 */
#include "records/high_scores.h"

int HighScoreTable::FindRank(int32_t score) const {
    int rank = -1;
    for (int row = kHighScoreRows - 1; row >= 0; --row) {
        if (entries[row].score < score) {
            rank = row;
        }
    }
    return rank;
}

void HighScoreTable::Insert(int rank, const HighScoreEntry& entry) {
    if (rank < 0 || rank >= kHighScoreRows) {
        return;
    }
    // Runs bottom up so that no row is overwritten before it is copied.
    for (int row = kHighScoreRows - 1; row > rank; --row) {
        entries[row] = entries[row - 1];
    }
    entries[rank] = entry;
}

void HighScoreTable::ClearEntries() {
    entries.fill(HighScoreEntry{});
}

void HighScoreTable::ClearNetwork() {
    network_wins = 0;
    network_loses = 0;
}

void HighScoreTable::ClearTwoPlayer() {
    dual_1 = 0;
    dual_2 = 0;
}
