/*
 * Checks the high score table in memory: which rank a score earns, how an insertion shifts the
 * rows, and what each clearing function leaves alone. FindRank only looks and Insert does the
 * moving, so a new score takes both calls in that order.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/high_scores.h"

namespace {

// "p0", "p1", ...: appended, since GCC 12 misreports "p" + std::string as overlapping at -O3.
std::string RowName(int row) {
    std::string name = "p";
    name += std::to_string(row);
    return name;
}

// A full table with scores from 1000 down to 100. Row 3, for example, is {700, 3, 30, "p3"}, so a
// row that moves can be recognised by each of its fields.
HighScoreTable Descending() {
    HighScoreTable table;
    for (int row = 0; row < kHighScoreRows; ++row) {
        table.entries[row] = {1000 - 100 * row, row, 10 * row, RowName(row)};
    }
    return table;
}

TEST(HighScoreTable, NewTableIsTenBlankRowsAndZeroCounters) {
    const HighScoreTable table;
    for (const HighScoreEntry& entry : table.entries) {
        // Spelled out instead of using kBlankName, so that the text itself is pinned.
        EXPECT_EQ(entry.name, "<<<-<<--<--- blank --->-->>->>>");
        EXPECT_EQ(entry.score + entry.rows + entry.pieces, 0);
    }
    EXPECT_EQ(table.network_wins + table.network_loses + table.dual_1 + table.dual_2, 0);
}

TEST(HighScoreTable, FindRankPlacesEqualScoresBelowAndNeverTakesZero) {
    struct Case {
        bool full;
        int32_t score;
        int rank;
    };
    // In the full table 700 equals row 3 and goes below it, to 4, while 701 takes row 3. A score
    // of 100 ties with the last row, which leaves no row below it, hence -1; 101 still gets row 9.
    const Case cases[] = {
        {false, 150, 0}, {false, 0, -1}, {false, -5, -1}, {true, 100, -1}, {true, 101, 9},
        {true, 700, 4},  {true, 701, 3}, {true, 5000, 0}, {true, 1000, 1},
    };
    for (const Case& c : cases) {
        const HighScoreTable table = c.full ? Descending() : HighScoreTable{};
        EXPECT_EQ(table.FindRank(c.score), c.rank) << c.score;
    }
}

TEST(HighScoreTable, InsertMovesLowerRowsDownAndDropsTheLast) {
    HighScoreTable table = Descending();
    table.Insert(table.FindRank(101), {101, 1, 2, "last"});
    EXPECT_EQ(table.entries[9].name, "last");
    EXPECT_EQ(table.entries[8].score, 200);

    table = Descending();
    // 750 belongs between 800 and 700: old row 3 moves to 4 with all its fields, old row 8 ends up
    // last and "p9" is gone.
    table.Insert(3, {750, 7, 8, ""});
    EXPECT_EQ(table.entries[3].score, 750);
    EXPECT_EQ(table.entries[3].name, "");
    EXPECT_EQ(table.entries[4].name, "p3");
    EXPECT_EQ(table.entries[4].rows, 3);
    EXPECT_EQ(table.entries[4].pieces, 30);
    EXPECT_EQ(table.entries[9].name, "p8");
}

TEST(HighScoreTable, InsertOutsideTheTableChangesNothing) {
    // -1 is what FindRank gives for a score without a place, so its result can go to Insert
    // unchecked; 10 is the first index past the table.
    for (int rank : {-1, 10, 1 << 20}) {
        HighScoreTable table = Descending();
        table.Insert(rank, {5000, 1, 1, "x"});
        for (int row = 0; row < kHighScoreRows; ++row) {
            EXPECT_EQ(table.entries[row].name, RowName(row));
        }
    }
}

TEST(HighScoreTable, EachClearResetsOnlyItsPart) {
    HighScoreTable table = Descending();
    table.network_wins = 3;
    table.network_loses = 4;
    table.dual_1 = 5;
    table.dual_2 = 6;
    table.ClearTwoPlayer();
    EXPECT_EQ(table.dual_1 + table.dual_2, 0);
    EXPECT_EQ(table.network_wins, 3);
    EXPECT_EQ(table.entries[0].score, 1000);
    table.ClearNetwork();
    EXPECT_EQ(table.network_wins + table.network_loses, 0);
    EXPECT_EQ(table.entries[0].score, 1000);
    table.ClearEntries();
    for (const HighScoreEntry& entry : table.entries) {
        EXPECT_EQ(entry.name, kBlankName);
        EXPECT_EQ(entry.score, 0);
    }
}

}  // namespace
