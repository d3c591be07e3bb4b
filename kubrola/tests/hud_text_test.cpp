/*
 * Pins the exact text of the game clock and of the high-score rows, both formatted into a
 * TextBuffer the caller supplies. Expected rows join literals to counted runs of dots, so a change
 * in width, padding or cursor shows as a plain string difference.
 */
#include "shell/hud_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HudText, GameTimeReadsMinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{0, "0:00"},  {5, "0:05"},    {59, "0:59"},
                                                 {65, "1:05"}, {600, "10:00"}, {-3, "0:00"}};
    for (const auto& [seconds, text] : cases) {
        TextBuffer out;
        formatGameTime(out, seconds);
        EXPECT_STREQ(out, text) << seconds << " s";
    }
}

struct RowCase {
    // Zero-based; the row prints it plus one, padded to three columns, so 9 gives "10 ".
    int row;
    const char* name;
    int score;
    // The cursor of a row being typed takes the place of one dot: 3 + 3 + 1 + 17 + 2 = 26 for ZED.
    bool entering;
    std::string expected;
};

TEST(HudText, HighScoreRowsAreFilledWithDotsToTwentySixCharacters) {
    const RowCase cases[] = {
        {0, "ANNA", 1250, false, "1  ANNA" + std::string(15, '.') + "1250"},
        {9, "BOB", 0, false, "10 BOB" + std::string(19, '.') + "0"},
        {4, "", 0, false, "5  " + std::string(22, '.') + "0"},
        // A row already past 26 characters gets as many dots as it is too long.
        {0, "ABCDEFGHIJKLMNOPQRSTUVWXY", 100, false,
         "1  ABCDEFGHIJKLMNOPQRSTUVWXY" + std::string(5, '.') + "100"},
        {2, "ZED", 70, true, "3  ZED_" + std::string(17, '.') + "70"},
        // Exactly 26 without dots: the cursor still shows.
        {1, "ABCDEFGHIJKLMNOPQRS", 1234, true, "2  ABCDEFGHIJKLMNOPQRS_1234"},
        {0, "", -5, false, "1  " + std::string(21, '.') + "-5"},
    };
    for (const RowCase& c : cases) {
        TextBuffer out;
        formatHighScoreRow(out, c.row, c.name, c.score, c.entering);
        EXPECT_EQ(std::string(out), c.expected) << c.name;
    }
    TextBuffer out;
    formatHighScoreRow(out, 0, "ANNA", 1250, false);
    EXPECT_EQ(std::string(out).size(), 26u);
}

TEST(HudText, OversizedNamesAndScoresStayInsideTheBuffer) {
    const std::string name(200, 'N');
    TextBuffer out;
    // INT_MIN, spelled without overflow. Its 11 characters must end the row intact even after a
    // 200-character name.
    formatHighScoreRow(out, 9, name, -2147483647 - 1, true);
    const std::string text(out);
    EXPECT_LT(text.size(), kTextBufferSize);
    EXPECT_EQ(text.substr(text.size() - 11), "-2147483648");
}

}  // namespace
