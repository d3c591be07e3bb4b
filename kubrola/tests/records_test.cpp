/*
 * Checks the scores, options and game text files, and the score ranking and name typing that work
 * on the board in memory. File tests put text on an in-memory disk, load it through RecordFiles
 * and compare the values, or save and compare the stored bytes and the disk's log of calls.
 * Objects to be loaded are often filled with other values first, so that anything the load fails
 * to reset shows up. The ranking tests follow the game's order: findScoreRank gives a place,
 * insertScore opens it and starts name entry, and editName takes keys until Enter.
 */
#include "game/records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "doubles/memory_file_system.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Binary mode keeps CR LF as it is in the file, which the line-ending cases depend on. A file that
// cannot be opened gives an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(KUBROLA_FIXTURES) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files holding one fixture under the name the game reads.
struct FixtureFiles {
    // The body runs after both members are built, so the fixture is on the disk before a test
    // calls a load method.
    FixtureFiles(const std::string& fixtureName, const char* fileName) {
        disk.write(fileName, fixture(fixtureName));
    }
    // Declared before files, which is constructed from it.
    MemoryFileSystem disk;
    RecordFiles files{disk};
};

// Returns a reference into the board, so the board must outlive it. The indexes must be valid: the
// casts would turn a negative one into a huge number.
const ScoreEntry& entryAt(const ScoreBoard& board, int table, int place) {
    return board.scoreTables[static_cast<std::size_t>(table)][static_cast<std::size_t>(place)];
}

// Table t holds entries 1000, 900, ..., 100 for every table.
ScoreBoard descendingBoard() {
    // The name carries the entry's first place, P0 to P9, so after an insertion it tells where
    // each entry came from.
    ScoreBoard board;
    for (int t = 0; t < kScoreTableCount; ++t) {
        for (int i = 0; i < kScoreTableEntries; ++i) {
            ScoreEntry& entry =
                board.scoreTables[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
            // Appended: GCC 12 misreports "P" + std::string as overlapping at -O3.
            entry.setName(std::string("P").append(std::to_string(i)));
            entry.score = 1000 - 100 * i;
        }
    }
    return board;
}

// One entry expected after loading a fixture. A fixture appears in several cases to probe
// different places.
struct ScoreFileCase {
    const char* fixture;
    int table;
    int place;
    const char* name;
    std::int32_t score;
};

class ScoreFile : public testing::TestWithParam<ScoreFileCase> {};

TEST_P(ScoreFile, ReadsEntryAsExpected) {
    const ScoreFileCase& c = GetParam();
    FixtureFiles fixtureFiles(c.fixture, kScoresFile);
    // Starts from a filled board, so an entry the load leaves alone would show an old name and
    // score instead of the expected empty ones.
    ScoreBoard board = descendingBoard();
    fixtureFiles.files.loadScores(board);
    EXPECT_EQ(entryAt(board, c.table, c.place).nameText(), c.name);
    EXPECT_EQ(entryAt(board, c.table, c.place).score, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ScoreFile,
    testing::Values(
        // Game-written layout: names and scores alternate, table-major, CR LF.
        ScoreFileCase{"scores_crlf.dat", 0, 0, "", 1000},
        ScoreFileCase{"scores_crlf.dat", 0, 1, "T0E1", 990},
        ScoreFileCase{"scores_crlf.dat", 2, 5, "T2E5", 2950},
        ScoreFileCase{"scores_crlf.dat", 3, 8, "T3E8", 3920},
        ScoreFileCase{"scores_lf.dat", 1, 0, "T1E0", 2000},
        ScoreFileCase{"scores_lf.dat", 3, 8, "T3E8", 3920},
        ScoreFileCase{"scores_extra_lines.dat", 3, 8, "T3E8", 3920},
        // 29 characters are taken and the rest of the line is skipped, so the entries after
        // an overlong name stay in step.
        ScoreFileCase{"scores_long_name.dat", 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012", 1234},
        ScoreFileCase{"scores_long_name.dat", 0, 1, "NEXT", 77},
        ScoreFileCase{"scores_bad_numbers.dat", 0, 0, "A", 0},
        ScoreFileCase{"scores_bad_numbers.dat", 0, 1, "B", kMax},
        ScoreFileCase{"scores_bad_numbers.dat", 0, 2, "C", kMin},
        // An empty score line is a score of 0; the next name is not taken as a number.
        ScoreFileCase{"scores_bad_numbers.dat", 0, 3, "D", 0},
        ScoreFileCase{"scores_bad_numbers.dat", 0, 4, "E", 42},
        ScoreFileCase{"scores_bad_numbers.dat", 0, 5, "F", -17},
        ScoreFileCase{"scores_bad_numbers.dat", 0, 6, "", 0},
        // Entries a short file does not reach are empty, whatever was held before.
        ScoreFileCase{"scores_short.dat", 0, 1, "BOB", 4000},
        ScoreFileCase{"scores_short.dat", 0, 2, "", 0},
        ScoreFileCase{"scores_short.dat", 3, 9, "", 0},
        ScoreFileCase{"scores_no_line_end.dat", 0, 0, "LONE", 0},
        ScoreFileCase{"scores_no_line_end.dat", 1, 0, "", 0}));

TEST(Records, MissingScoreFileEmptiesEveryEntry) {
    MemoryFileSystem disk;
    ScoreBoard board = descendingBoard();
    RecordFiles(disk).loadScores(board);
    for (const ScoreTable& table : board.scoreTables) {
        for (const ScoreEntry& entry : table) {
            EXPECT_EQ(entry.nameText(), "");
            EXPECT_EQ(entry.score, 0);
        }
    }
}

// The text and options fixtures are parsed as scores too. What the names contain does not matter
// here, just that they respect the length limit and end in a zero.
TEST(Records, BinaryGarbageGivesNamesThatFitTheirBuffer) {
    for (const char* name : {"scores_binary.dat", "gameinfo_long_line.txt", "options_binary.dat"}) {
        ScoreBoard board;
        parseScores(fixture(name), board);
        for (const ScoreTable& table : board.scoreTables) {
            for (const ScoreEntry& entry : table) {
                EXPECT_LE(entry.nameText().size(), std::size_t{kNameCharsRead}) << name;
                EXPECT_EQ(entry.name.back(), '\0') << name;
            }
        }
    }
}

TEST(Records, WrittenScoresReadBackToTheSameFortyEntries) {
    MemoryFileSystem disk;
    RecordFiles files(disk);
    ScoreBoard written;
    int n = 0;
    for (ScoreTable& table : written.scoreTables) {
        for (ScoreEntry& entry : table) {
            // Empty names, leading blanks, the longest typed name and negative scores too.
            const std::string names[] = {"", "  LEAD", "ABCDEFGHIJKLMNOP",
                                         std::string("X").append(std::to_string(n))};
            // Names repeat every 4 entries and negative scores every 5, so over forty entries each
            // kind of name meets both signs. Entry 5, for example, is "  LEAD" with -5 * 1237 =
            // -6185.
            entry.setName(names[n % 4]);
            entry.score = (n % 5 == 0 ? -1 : 1) * n * 1237;
            ++n;
        }
    }
    ASSERT_TRUE(files.saveScores(written));
    const std::string text = disk.read(kScoresFile);
    // Entry 0 has an empty name and score 0, which gives an empty line and "0". The sixth
    // character is the first leading blank of entry 1, so blanks are written out and not trimmed.
    EXPECT_EQ(text.substr(0, 6), "\r\n0\r\n ");
    // Forty entries of two lines each make 80 line ends, the last line included.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 80);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 80);

    ScoreBoard read;
    files.loadScores(read);
    for (int t = 0; t < kScoreTableCount; ++t) {
        for (int i = 0; i < kScoreTableEntries; ++i) {
            EXPECT_EQ(entryAt(read, t, i).nameText(), entryAt(written, t, i).nameText());
            EXPECT_EQ(entryAt(read, t, i).score, entryAt(written, t, i).score);
        }
    }
}

// The read flag is the expected return value of loadOptions. The two numbers are expected in
// either case, because a failed load still sets them.
struct OptionsCase {
    const char* fixture;
    bool read;
    std::int32_t dynamicBackground;
    std::int32_t musicOn;
};

class OptionsFile : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsFile, ReadsValuesAndKeepsDefaultsForWhatIsMissing) {
    const OptionsCase& c = GetParam();
    FixtureFiles fixtureFiles(c.fixture, kOptionsFile);
    // No case expects a 7, so one that survives means the load did not set that value. With one
    // number in the file the result is 0 and 1: the first comes from the file, the second is the
    // default.
    Options options{7, 7};
    EXPECT_EQ(fixtureFiles.files.loadOptions(options), c.read);
    EXPECT_EQ(options.dynamicBackground, c.dynamicBackground);
    EXPECT_EQ(options.musicOn, c.musicOn);
}

INSTANTIATE_TEST_SUITE_P(Records, OptionsFile,
                         testing::Values(OptionsCase{"options_zero.dat", true, 0, 0},
                                         OptionsCase{"options_odd_values.dat", true, 2, -7},
                                         OptionsCase{"options_huge.dat", true, kMax, 0},
                                         OptionsCase{"options_spread.dat", true, 1, 0},
                                         OptionsCase{"options_one_number.dat", false, 0, 1},
                                         OptionsCase{"options_not_numbers.dat", false, 1, 1},
                                         OptionsCase{"options_binary.dat", false, 1, 1}));

// In the first file the numbers start just past the limit, so only blanks are read and the default
// of 1 stays. In the second, three fewer blanks make the file exactly as long as the limit, and
// its last byte must still count.
TEST(Records, OnlyTheFirstMegabyteOfAFileIsRead) {
    MemoryFileSystem disk;
    disk.write(kOptionsFile, std::string(kMaxRecordFileBytes, ' ') + "0 0");
    Options options;
    EXPECT_FALSE(RecordFiles(disk).loadOptions(options));
    EXPECT_EQ(options.dynamicBackground, 1);
    disk.write(kOptionsFile, std::string(kMaxRecordFileBytes - 3, ' ') + "0 0");
    EXPECT_TRUE(RecordFiles(disk).loadOptions(options));
    EXPECT_EQ(options.dynamicBackground, 0);
}

TEST(Records, StartUpCreatesMissingOptionsWithDefaults) {
    MemoryFileSystem disk;
    RecordFiles files(disk);
    Records records;
    loadRecords(records, files);
    EXPECT_EQ(disk.read(kOptionsFile), "1 1");
    EXPECT_EQ(records.options.musicOn, 1);
}

// The 0 is kept although the load as a whole fails, and the second value falls back to its default
// of 1. The rewritten file therefore mixes both.
TEST(Records, StartUpRewritesUnreadableOptionsWithTheValuesRead) {
    MemoryFileSystem disk;
    disk.write(kOptionsFile, "0 x");
    RecordFiles files(disk);
    Records records;
    loadRecords(records, files);
    EXPECT_EQ(disk.read(kOptionsFile), "0 1");
}

// Both values differ from the defaults, so they can only have come from the file.
TEST(Records, StartUpKeepsReadableOptionsFileUntouched) {
    MemoryFileSystem disk;
    disk.write(kOptionsFile, "0 0");
    RecordFiles files(disk);
    Records records;
    loadRecords(records, files);
    EXPECT_EQ(disk.count("replace"), 0);
    EXPECT_EQ(records.options.dynamicBackground, 0);
    EXPECT_EQ(records.options.musicOn, 0);
}

TEST(Records, StartUpCleansUpFirstThenReadsInOrderFromTheWorkingDirectory) {
    MemoryFileSystem disk;
    disk.write(kScoresFile, "HERE\r\n9\r\n");
    RecordFiles files(disk);
    Records records;
    loadRecords(records, files);
    EXPECT_EQ(entryAt(records.scores, 0, 0).nameText(), "HERE");
    // The log is compared whole, so an extra, missing or reordered call fails the test. The
    // closing replace is there because no options file existed and the defaults were written.
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"clean scores.dat", "clean options.dat",
                                                    "read gameinfo.txt", "read scores.dat",
                                                    "read options.dat", "replace options.dat"}));
}

TEST(Records, ThePlayersFilesAndTheGamesTextHaveFoldersOfTheirOwn) {
    MemoryFileSystem disk;
    // The first folder holds what the player's session writes, scores and options. The second
    // holds the game text, which is read and neither cleaned nor replaced.
    RecordFiles files(disk, RecordFolders("home/kubrola", "share/kubrola"));
    Records records;
    loadRecords(records, files);
    files.saveScores(records.scores);
    EXPECT_EQ(disk.calls, (std::vector<std::string>{
                              "clean home/kubrola/scores.dat", "clean home/kubrola/options.dat",
                              "read share/kubrola/gameinfo.txt", "read home/kubrola/scores.dat",
                              "read home/kubrola/options.dat", "replace home/kubrola/options.dat",
                              "replace home/kubrola/scores.dat"}));
}

TEST(Records, SavedOptionsHaveNoLineEnd) {
    MemoryFileSystem disk;
    ASSERT_TRUE(RecordFiles(disk).saveOptions(Options{0, -3}));
    EXPECT_EQ(disk.read(kOptionsFile), "0 -3");
}

// A refused replace must come back as false from both save methods and leave no file behind on the
// disk.
TEST(Records, FailedSaveIsReportedToTheCaller) {
    MemoryFileSystem disk;
    disk.failReplaces = true;
    RecordFiles files(disk);
    EXPECT_FALSE(files.saveOptions(Options{}));
    EXPECT_FALSE(files.saveScores(ScoreBoard{}));
    EXPECT_EQ(disk.listing(), "");
}

TEST(Records, UnreadableFilesGiveEmptyTablesDefaultsAndNoText) {
    MemoryFileSystem disk;
    for (const char* name : {kScoresFile, kOptionsFile, kGameInfoFile}) {
        // As options this text would be valid and give 0 and 0. Ending up with the default of 1
        // shows that an unreadable file's content is not used.
        disk.write(name, "0 0\n");
        disk.makeUnreadable(name, "Is a directory");
    }
    std::ostringstream report;
    RecordFiles files(disk, {}, &report);
    Records records;
    records.scores = descendingBoard();
    files.loadScores(records.scores);
    files.loadGameInfo(records.gameInfo);
    EXPECT_FALSE(files.loadOptions(records.options));
    EXPECT_EQ(entryAt(records.scores, 0, 0).score, 0);
    EXPECT_EQ(records.options.dynamicBackground, 1);
    EXPECT_EQ(records.gameInfo.gameInfoLineCount, 0);
}

// The exists and readable flags describe the scores file before start-up. The saved flag is what
// each later save must return, and the report is the complete expected message text.
struct ScoresFileCase {
    const char* what;
    bool exists;
    bool readable;
    bool saved;
    std::string report;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// the raw bytes of the struct.
void PrintTo(const ScoresFileCase& c, std::ostream* out) {
    *out << c.what;
}

class ScoresFileAtStart : public testing::TestWithParam<ScoresFileCase> {};

// A "scores.dat" that is there but cannot be read would lose every record on the first save.
TEST_P(ScoresFileAtStart, DecidesWhetherSavesMayReplaceIt) {
    const ScoresFileCase& c = GetParam();
    MemoryFileSystem disk;
    const std::string old = formatScores(descendingBoard());
    if (c.exists) {
        disk.write("saves/scores.dat", old);
    }
    if (!c.readable) {
        disk.makeUnreadable("saves/scores.dat");
    }
    // The options file is made unreadable in every case. Since the first two cases expect an empty
    // report, this also shows that unreadable options are not reported.
    disk.write("saves/options.dat", "0 0");
    disk.makeUnreadable("saves/options.dat");
    std::ostringstream report;
    RecordFiles files(disk, RecordFolders("saves"), &report);
    Records records;
    loadRecords(records, files);
    EXPECT_EQ(entryAt(records.scores, 0, 0).score, c.readable && c.exists ? 1000 : 0) << c.what;

    // Puts a new best score in first place, so a rewritten file is sure to differ from the old
    // one.
    insertScore(records.scores, 0, 5000, 0);
    EXPECT_EQ(files.saveScores(records.scores), c.saved) << c.what;
    // The second save shows that the decision made while loading lasts, and that the message is
    // not repeated: the report is compared only after both saves.
    EXPECT_EQ(files.saveScores(records.scores), c.saved) << c.what;
    EXPECT_EQ(disk.count("replace saves/scores.dat"), c.saved ? 2 : 0) << c.what;
    EXPECT_EQ(disk.read("saves/scores.dat"), c.saved ? formatScores(records.scores) : old)
        << c.what;
    EXPECT_EQ(report.str(), c.report) << c.what;
    // Options keep their own rule: unreadable ones are written with the defaults.
    EXPECT_EQ(disk.read("saves/options.dat"), "1 1") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Records, ScoresFileAtStart,
    testing::Values(ScoresFileCase{"missing: created", false, true, true, ""},
                    ScoresFileCase{"readable: rewritten", true, true, true, ""},
                    ScoresFileCase{"unreadable: kept and said once", true, false, false,
                                   "kubrola: saves/scores.dat: Permission denied; it is left as it "
                                   "is, and the high scores of this session will not be saved\n"}));

// The count is the number of lines held after loading, and the index picks the one line whose text
// is compared.
struct GameInfoCase {
    const char* fixture;
    int count;
    int index;
    std::string line;
};

class GameInfoFile : public testing::TestWithParam<GameInfoCase> {};

TEST_P(GameInfoFile, HoldsLinesAsExpected) {
    const GameInfoCase& c = GetParam();
    FixtureFiles fixtureFiles(c.fixture, kGameInfoFile);
    GameInfo info;
    fixtureFiles.files.loadGameInfo(info);
    EXPECT_EQ(info.gameInfoLineCount, c.count);
    EXPECT_EQ(info.line(c.index), c.line);
}

// As 49 is not a multiple of 26, the pieces of a split line begin with different letters: A at 0,
// X at 49 (49 % 26 = 23) and U at 98 (98 % 26 = 20). A piece cut at the wrong place is noticed.
const std::string kAlphabet120 = [] {
    std::string s;
    for (int i = 0; i < 120; ++i) {
        s.push_back(static_cast<char>('A' + i % 26));
    }
    return s;
}();

// The long-line fixture makes five lines: 49 x's, which must not leave an empty line behind them,
// then 120 letters as 49 + 49 + 22, then "next". Index 5 is one past the end and gives an empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Records, GameInfoFile,
    testing::Values(GameInfoCase{"gameinfo_150_lines.txt", 100, 0, "Line 1"},
                    GameInfoCase{"gameinfo_150_lines.txt", 100, 99, "Line 100"},
                    GameInfoCase{"gameinfo_crlf.txt", 3, 1, ""},
                    GameInfoCase{"gameinfo_crlf.txt", 3, 2, "Use the arrow keys."},
                    // 49 characters fit one line; a longer line goes on in further lines.
                    GameInfoCase{"gameinfo_long_line.txt", 5, 0, std::string(49, 'x')},
                    GameInfoCase{"gameinfo_long_line.txt", 5, 1, kAlphabet120.substr(0, 49)},
                    GameInfoCase{"gameinfo_long_line.txt", 5, 2, kAlphabet120.substr(49, 49)},
                    GameInfoCase{"gameinfo_long_line.txt", 5, 3, kAlphabet120.substr(98)},
                    GameInfoCase{"gameinfo_long_line.txt", 5, 4, "next"},
                    GameInfoCase{"gameinfo_long_line.txt", 5, 5, ""}));

// One endless line is cut into pieces, and 100 * 49 = 4,900 characters already fill the table. The
// rest has to be dropped without writing beyond it.
TEST(Records, HugeGameInfoStopsAtOneHundredLines) {
    MemoryFileSystem disk;
    RecordFiles files(disk);
    GameInfo info;
    disk.write(kGameInfoFile, std::string(3'000'000, 'q'));
    files.loadGameInfo(info);
    EXPECT_EQ(info.gameInfoLineCount, kGameInfoMaxLines);
    EXPECT_EQ(info.line(99), std::string(49, 'q'));

    // Empty lines count towards the limit just as full ones do.
    disk.write(kGameInfoFile, std::string(20'000, '\n'));
    files.loadGameInfo(info);
    EXPECT_EQ(info.gameInfoLineCount, kGameInfoMaxLines);

    disk.remove(kGameInfoFile);
    files.loadGameInfo(info);
    EXPECT_EQ(info.gameInfoLineCount, 0);
    EXPECT_EQ(info.line(0), "");
}

struct RankCase {
    std::int32_t score;
    int rank;
};

class ScoreRank : public testing::TestWithParam<RankCase> {};

// An equal score ranks below the one already there. On a table of 1000, 900 and so on, 1000 takes
// place 1, 701 beats the 700 at place 3, and 700 itself goes to place 4. A score of 100 beats
// nobody and gives 10, one past the last place.
TEST_P(ScoreRank, IsTheBestPlaceBeatenStrictly) {
    EXPECT_EQ(findScoreRank(descendingBoard(), 1, GetParam().score), GetParam().rank);
}

INSTANTIATE_TEST_SUITE_P(Records, ScoreRank,
                         testing::Values(RankCase{1001, 0}, RankCase{1000, 1}, RankCase{701, 3},
                                         RankCase{700, 4}, RankCase{101, 9}, RankCase{100, 10},
                                         RankCase{kMin, 10}));

// Empty entries hold 0, so a score of 0 does not beat them but 1 does. Table 3 is stored in the
// file like the others, yet it gives no rank, and neither does a negative table number.
TEST(Records, ZeroNeverEntersAnEmptyTableAndUnplayedTablesTakeNothing) {
    EXPECT_EQ(findScoreRank(ScoreBoard{}, 0, 0), kNoScoreRank);
    EXPECT_EQ(findScoreRank(ScoreBoard{}, 0, 1), 0);
    EXPECT_EQ(findScoreRank(ScoreBoard{}, 3, 5000), kNoScoreRank);
    EXPECT_EQ(findScoreRank(ScoreBoard{}, -1, 5000), kNoScoreRank);
}

// The old entries from place 4 on move down by one, so P4 lands at 5 and P8, with 200, at 9, while
// P9 drops out. The new entry begins with an empty name because the player has yet to type it.
TEST(Records, ScoreEqualToPlaceThreeEntersAtPlaceFourAndPushesTheRestDown) {
    ScoreBoard board = descendingBoard();
    const int rank = findScoreRank(board, 2, 700);
    insertScore(board, 2, 700, rank);
    EXPECT_EQ(board.scoreRank, 4);
    EXPECT_TRUE(board.nameEntryActive);
    EXPECT_EQ(entryAt(board, 2, 3).nameText(), "P3");
    EXPECT_EQ(entryAt(board, 2, 4).nameText(), "");
    EXPECT_EQ(entryAt(board, 2, 4).score, 700);
    EXPECT_EQ(entryAt(board, 2, 5).nameText(), "P4");
    EXPECT_EQ(entryAt(board, 2, 9).nameText(), "P8");
    EXPECT_EQ(entryAt(board, 2, 9).score, 200);
    // Other tables are untouched.
    EXPECT_EQ(entryAt(board, 1, 4).nameText(), "P4");
}

// 150 beats only the 100 at place 9. Nothing has to move, and P9 is overwritten.
TEST(Records, ScoreBeatingOnlyTheLastReplacesIt) {
    ScoreBoard board = descendingBoard();
    insertScore(board, 0, 150, findScoreRank(board, 0, 150));
    EXPECT_EQ(board.scoreRank, 9);
    EXPECT_EQ(entryAt(board, 0, 8).nameText(), "P8");
    EXPECT_EQ(entryAt(board, 0, 9).score, 150);
    EXPECT_EQ(entryAt(board, 0, 9).nameText(), "");
}

// The first two pairs have a rank outside the ten places, the last two a table that takes no
// scores. One board serves all four, so damage from any of them shows in the final comparison.
// That text holds names and scores alone, hence the separate checks of the rank and the name entry
// flag.
TEST(Records, InsertOutsideTheTableChangesNothing) {
    ScoreBoard board = descendingBoard();
    for (auto [mode, rank] : {std::pair{0, 10}, {0, -1}, {3, 0}, {5, 2}}) {
        insertScore(board, mode, 5000, rank);
        EXPECT_FALSE(board.nameEntryActive);
        EXPECT_EQ(board.scoreRank, kNoScoreRank);
    }
    EXPECT_EQ(formatScores(board), formatScores(descendingBoard()));
}

// The result expected is that of the last key only. What the earlier keys did is seen in the name.
struct NameCase {
    std::vector<int> keys;
    std::string name;
    NameEdit lastResult;
};

class NameEntry : public testing::TestWithParam<NameCase> {};

TEST_P(NameEntry, TypesOnlyDigitsCapitalsAndSpacesUpToSixteen) {
    ScoreBoard board = descendingBoard();
    // 950 belongs between 1000 and 900, at place 1. Inserting it empties that name and switches
    // name entry on, without which editName would ignore the keys.
    insertScore(board, 1, 950, 1);
    NameEdit result = NameEdit::Ignored;
    for (int key : GetParam().keys) {
        result = editName(board, 1, key);
    }
    EXPECT_EQ(entryAt(board, 1, 1).nameText(), GetParam().name);
    EXPECT_EQ(result, GetParam().lastResult);
    EXPECT_TRUE(board.nameEntryActive);
}

// Turns each character into a key code. This works for digits, capitals and the space, whose
// virtual key codes equal their ASCII values.
std::vector<int> typed(const std::string& text) {
    return {text.begin(), text.end()};
}

// The seventeenth letter, Q, is ignored and leaves sixteen. Backspace on an empty name changes
// nothing and says so. In the last case 0x2F lies just below '0', 0x40 just below 'A' and 0x5B
// just above 'Z', which tests the edges of the accepted ranges, while -1 and 100000 lie outside
// any key code.
INSTANTIATE_TEST_SUITE_P(
    Records, NameEntry,
    testing::Values(NameCase{typed("AZ09 "), "AZ09 ", NameEdit::Changed},
                    NameCase{typed(" LEADING"), " LEADING", NameEdit::Changed},
                    NameCase{typed("ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNOP", NameEdit::Ignored},
                    NameCase{{kVkBackspace}, "", NameEdit::Ignored},
                    NameCase{{'A', 'B', kVkBackspace}, "A", NameEdit::Changed},
                    // Keypad digits, punctuation and the arrow keys are not part of a name.
                    NameCase{{kVkNumpad0, kVkNumpad5, kVkNumpad9, 0xBA, 0xBE, 0xDE, kVkUp, kVkDown,
                              kVkEscape, 0x2F, 0x40, 0x5B, -1, 100000},
                             "",
                             NameEdit::Ignored}));

// Enter clears the flag that editName depends on, so the Q typed afterwards must not reach the
// finished name.
TEST(Records, EnterEndsNameEntryAndLaterKeysDoNothing) {
    ScoreBoard board = descendingBoard();
    insertScore(board, 0, 5000, 0);
    EXPECT_EQ(editName(board, 0, 'K'), NameEdit::Changed);
    EXPECT_EQ(editName(board, 0, kVkEnter), NameEdit::Confirmed);
    EXPECT_FALSE(board.nameEntryActive);
    EXPECT_EQ(editName(board, 0, 'Q'), NameEdit::Ignored);
    EXPECT_EQ(entryAt(board, 0, 0).nameText(), "K");
}

// These ranks point outside the ten places, so the rank has to be checked before it is used as an
// index. Enter must work regardless, or name entry could not be ended. The final comparison shows
// that no entry was touched.
TEST(Records, NameEntryWithAStrayRankTypesNothingButEnterStillEndsIt) {
    ScoreBoard board;
    for (int rank : {-1, 10, 1 << 30}) {
        board.nameEntryActive = true;
        board.scoreRank = rank;
        EXPECT_EQ(editName(board, 0, 'A'), NameEdit::Ignored);
        EXPECT_EQ(editName(board, 0, kVkEnter), NameEdit::Confirmed);
        EXPECT_FALSE(board.nameEntryActive);
    }
    EXPECT_EQ(formatScores(board), formatScores(ScoreBoard{}));
}

}  // namespace
