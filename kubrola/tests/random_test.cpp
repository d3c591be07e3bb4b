/*
 * Pins down the generator's exact word sequence and how pick maps a word onto a range. Game tests
 * predict draws from a copied generator, so both the values and the number of words used per pick
 * matter.
 */
#include "game/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "doubles/random_control.h"

namespace {

// Exact words from a known seed catch a change to the generator's arithmetic that range checks
// would miss.
TEST(Random, WordsFollowTheLinearCongruentialSequence) {
    Random random;
    random.seed(1);
    std::vector<int> words;
    for (int i = 0; i < 6; ++i) {
        words.push_back(random.randomWord());
    }
    EXPECT_EQ(words, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST(Random, WordsStayWithinFifteenBitsAcrossTheWrap) {
    Random random;
    // The largest 32-bit seed makes the state wrap from the first step on.
    random.seed(0xffffffffu);
    for (int i = 0; i < 1000; ++i) {
        const int word = random.randomWord();
        ASSERT_GE(word, 0);
        ASSERT_LE(word, kRandomWordMax);
    }
}

struct PickCase {
    int word;
    int n;
    int expected;
};

class PickMapping : public testing::TestWithParam<PickCase> {};

TEST_P(PickMapping, MapsOneWordOntoTheRange) {
    Random random;
    makeNextWord(random, GetParam().word);
    EXPECT_EQ(random.pick(GetParam().n), GetParam().expected);
}

// For 7 values, word 4681 is the last to give 0 and 4682 the first to give 1. The top word gives n
// - 1 even for the largest int, and a range of zero or less gives 0.
INSTANTIATE_TEST_SUITE_P(Boundaries, PickMapping,
                         testing::Values(PickCase{0, 7, 0}, PickCase{1, 7, 0}, PickCase{4681, 7, 0},
                                         PickCase{4682, 7, 1}, PickCase{32767, 7, 6},
                                         PickCase{32767, 12, 11}, PickCase{16383, 2, 0},
                                         PickCase{16384, 2, 1}, PickCase{32767, 1, 0},
                                         PickCase{32767, 0, 0}, PickCase{32767, -4, 0},
                                         PickCase{32767, 2147483647, 2147483646}));

// Ranges of 1, 0 and below have a fixed result but still use up a word, so later draws do not
// shift with n.
TEST(Random, EveryPickConsumesExactlyOneWord) {
    for (int n : {1, 2, 4, 7, 12, 18, 0, -1}) {
        Random picked;
        picked.seed(99);
        Random worded = picked;
        picked.pick(n);
        worded.randomWord();
        EXPECT_EQ(picked.state, worded.state) << "n = " << n;
    }
}

TEST(Random, PickOfSevenIsCloseToUniform) {
    Random random;
    random.seed(2024);
    constexpr int kDraws = 70000;
    std::array<int, 7> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.pick(7);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        ++counts[static_cast<std::size_t>(value)];
    }
    for (int count : counts) {
        // 70000 draws should give about 10000 per value, with 1000 allowed either way; the fixed
        // seed makes the outcome repeatable.
        EXPECT_NEAR(count, kDraws / 7, kDraws / 70);
    }
}

}  // namespace
