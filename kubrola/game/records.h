#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "game/file_system.h"

// High-score tables, the two window-menu options and the game-information text, with the
// three small files that keep them: "scores.dat", "options.dat" and "gameinfo.txt".

inline constexpr int kScoreTableCount = 4;
// Tables 0..2 belong to the game modes; table 3 is read and written back untouched.
inline constexpr int kPlayedTableCount = 3;
inline constexpr int kScoreTableEntries = 10;
// The rank of a score that finds no place in its table.
inline constexpr int kNoScoreRank = kScoreTableEntries;
inline constexpr int kNameBytes = 32;
// A name line contributes at most this many characters; the rest of the line is skipped.
inline constexpr int kNameCharsRead = 29;
// Name entry never makes a name longer than this.
inline constexpr int kNameCharsTyped = 16;
inline constexpr int kGameInfoMaxLines = 100;
inline constexpr int kGameInfoLineChars = 49;
// Files are read up to this size; anything past it counts as the end of the file, so a
// runaway hand-edited file cannot stall the start-up.
inline constexpr std::size_t kMaxRecordFileBytes = 1u << 20;

inline constexpr char kScoresFile[] = "scores.dat";
inline constexpr char kOptionsFile[] = "options.dat";
inline constexpr char kGameInfoFile[] = "gameinfo.txt";

struct ScoreEntry {
    // Zero-terminated; at most kNameBytes - 1 characters.
    std::array<char, kNameBytes> name{};
    std::int32_t score = 0;

    std::string_view nameText() const;
    // Stores `text`, cut to what the buffer holds.
    void setName(std::string_view text);
};

using ScoreTable = std::array<ScoreEntry, kScoreTableEntries>;

// The tables (entry 0 is the best place) and the name entry that runs on the high-score
// screen after a game found a place.
struct ScoreBoard {
    std::array<ScoreTable, kScoreTableCount> scoreTables{};
    bool nameEntryActive = false;
    // Place 0..9 being named in the table of the game mode, or kNoScoreRank.
    std::int32_t scoreRank = kNoScoreRank;
};

struct Options {
    // The moving backdrop is drawn only when this is exactly 1.
    std::int32_t dynamicBackground = 1;
    // Any non-zero value means music plays.
    std::int32_t musicOn = 1;
};

struct GameInfo {
    std::array<std::array<char, kGameInfoLineChars + 1>, kGameInfoMaxLines> gameInfoLines{};
    std::int32_t gameInfoLineCount = 0;

    // Line i (0..gameInfoLineCount-1); empty outside that range.
    std::string_view line(int i) const;
};

// Every record of this module; one instance lives for the whole run.
struct Records {
    ScoreBoard scores;
    Options options;
    GameInfo gameInfo;
};

// Parsers and writers of the file contents. Lines end with LF or CR LF; a CR right before
// the LF (or at the end of the text) is not part of the line. They accept any bytes.
void parseGameInfo(std::string_view text, GameInfo& info);
// Fills all 40 entries in table-major order: a name line (first kNameCharsRead characters)
// then a score line. Entries the text does not reach are empty with score 0; a score line
// without a number gives 0, and numbers beyond 32 bits are clamped.
void parseScores(std::string_view text, ScoreBoard& board);
// Reads two whitespace-separated numbers; a value that cannot be read is left as it was.
// True only when both were read.
bool parseOptions(std::string_view text, Options& options);
// 80 lines, each ended by CR LF.
std::string formatScores(const ScoreBoard& board);
// "dynamicBackground musicOn", no line end.
std::string formatOptions(const Options& options);

// Where the record files are: the player's "scores.dat" and "options.dat" in `user`, the
// game's read-only "gameinfo.txt" in `data`. An empty path is the working directory.
struct RecordFolders {
    RecordFolders() = default;
    // Everything in one folder; implicit, so a folder can be given where folders are asked.
    RecordFolders(std::filesystem::path folder) : user(folder), data(std::move(folder)) {}
    RecordFolders(std::filesystem::path userFolder, std::filesystem::path dataFolder)
        : user(std::move(userFolder)), data(std::move(dataFolder)) {}

    std::filesystem::path user;
    std::filesystem::path data;
};

// The record files in their folders, through `fileSystem`, which must outlive this. Loading
// never fails loudly: a missing or unreadable file leaves the defaults. Saving replaces a file
// whole, so a failed save leaves the old file as it was; the result tells whether the new
// content is in place.
class RecordFiles {
public:
    // Why a "scores.dat" that cannot be read is kept goes to `report`, or to the standard
    // error stream when it is null.
    explicit RecordFiles(FileSystem& fileSystem, RecordFolders folders = {},
                         std::ostream* report = nullptr);

    // Removes what saves cut short by a crash or a kill left beside the two written files.
    void removeLeftovers() const;
    void loadGameInfo(GameInfo& info) const;
    // A "scores.dat" that exists but cannot be read gives empty tables and is never written
    // over during this run (saveScores then writes nothing and returns false), so the
    // records it holds are not lost; the reason is reported once.
    void loadScores(ScoreBoard& board);
    // False when the file cannot be opened or its two numbers cannot be read; start-up then
    // saves the values held.
    bool loadOptions(Options& options) const;
    bool saveOptions(const Options& options) const;
    bool saveScores(const ScoreBoard& board) const;

    // Where the player's file `fileName` is kept.
    std::filesystem::path pathOf(std::string_view fileName) const;

private:
    FileSystem& fileSystem_;
    RecordFolders folders_;
    std::ostream& report_;
    bool keepScoresFile_ = false;
};

// Start-up: removes leftovers of interrupted saves, then reads the information text, the
// tables and the options; "options.dat" is written with the values held only when it could
// not be read, so a valid hand-edited file stays as it is.
void loadRecords(Records& records, RecordFiles& files);

// The best place 0..9 whose score `score` beats strictly in the table of `mode`, or
// kNoScoreRank; an equal score ranks below. Only the played tables take scores.
int findScoreRank(const ScoreBoard& board, int mode, std::int32_t score);
// Moves the entries from `rank` on down one place (the last is lost), puts an empty name with
// `score` at `rank` and starts name entry there. Does nothing for a rank outside 0..9.
void insertScore(ScoreBoard& board, int mode, std::int32_t score, int rank);

enum class NameEdit {
    Ignored,    // the key does nothing
    Changed,    // a character was added or removed
    Confirmed,  // Enter: name entry has ended; the caller plays the sound and saves
};

// One key (virtual-key code) of name entry on the entry being named in the table of `mode`.
NameEdit editName(ScoreBoard& board, int mode, int virtualKey);
