/*
 * Turns the bytes of the record files into score tables, options and text lines, writes scores and
 * options back, and runs the ranking and naming of a new score. Loading passes what the file
 * system read through a parser that copes with arbitrary bytes. After a game, findScoreRank gives
 * a place, insertScore opens it, and editName takes keys until Enter; scoreRank and
 * nameEntryActive carry that state between the calls. loadScores must run before the first
 * saveScores, because it decides whether the file may be replaced.
 */
#include "game/records.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <optional>

#include "vocabulary/virtual_key_codes.h"

namespace {

// Splits text into lines ended by LF; a CR right before the LF or at the very end of the
// text belongs to the line end.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // False once the text is used up. "a\n\nb" gives "a", "" and "b", while a final LF adds no
    // empty line after it. The views point into the caller's text, which must outlive them.
    bool next(std::string_view& line) {
        if (rest_.empty()) {
            return false;
        }
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        // Without an LF the line is all that is left. The separate case is needed because npos + 1
        // wraps to 0, which would hand out the same text again without end.
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return true;
    }

private:
    std::string_view rest_;
};

// An explicit list works for negative char values too, where std::isspace has undefined behaviour,
// and it does not depend on the locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

void skipBlanks(std::string_view& text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
}

// A decimal number with an optional sign at the start of `text`, consumed from it; values
// beyond 32 bits are clamped rather than wrapped. Nothing when no digit follows.
std::optional<std::int32_t> takeNumber(std::string_view& text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    // 2^31, one more than the largest positive value, so that "-2147483648" is read exactly; the
    // final clamp brings +2147483648 down to 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Capping at each digit keeps the product far inside 64 bits, however many digits follow.
        magnitude = std::min(kLimit, magnitude * 10 + (text[at] - '0'));
        ++at;
    }
    if (at == firstDigit) {
        return std::nullopt;
    }
    text.remove_prefix(at);
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool isPlayedTable(int mode) {
    return mode >= 0 && mode < kPlayedTableCount;
}

bool isNameCharacter(int key) {
    return (key >= kVk0 && key <= kVk9) || (key >= kVkA && key <= kVkZ) || key == kVkSpace;
}

}  // namespace

std::string_view ScoreEntry::nameText() const {
    // The last byte is left out of the search, so a buffer without a zero still gives at most 31
    // characters.
    const auto end = std::find(name.begin(), name.end() - 1, '\0');
    return std::string_view(name.data(), static_cast<std::size_t>(end - name.begin()));
}

void ScoreEntry::setName(std::string_view text) {
    name.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), name.size() - 1), name.begin());
}

std::string_view GameInfo::line(int i) const {
    if (i < 0 || i >= std::min(gameInfoLineCount, kGameInfoMaxLines)) {
        return {};
    }
    const auto& held = gameInfoLines[static_cast<std::size_t>(i)];
    const auto end = std::find(held.begin(), held.end() - 1, '\0');
    return std::string_view(held.data(), static_cast<std::size_t>(end - held.begin()));
}

void parseGameInfo(std::string_view text, GameInfo& info) {
    info = GameInfo{};
    // Returns false once the entry just stored was the last one, so the caller must stop there or
    // the next call would write past the array. A part must not exceed kGameInfoLineChars, which
    // leaves the zero at the end of the entry.
    auto store = [&info](std::string_view part) {
        auto& held = info.gameInfoLines[static_cast<std::size_t>(info.gameInfoLineCount++)];
        std::copy(part.begin(), part.end(), held.begin());
        return info.gameInfoLineCount < kGameInfoMaxLines;
    };
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        // A long line continues as further entries of kGameInfoLineChars each.
        do {
            // The test comes after the store, so a blank line still takes an entry. A line of 120
            // characters becomes entries of 49, 49 and 22; one of 98 gives exactly two.
            if (!store(line.substr(0, kGameInfoLineChars))) {
                return;
            }
            line.remove_prefix(std::min<std::size_t>(line.size(), kGameInfoLineChars));
        } while (!line.empty());
    }
}

void parseScores(std::string_view text, ScoreBoard& board) {
    board.scoreTables = {};
    LineReader lines(text);
    std::string_view line;
    for (ScoreTable& table : board.scoreTables) {
        for (ScoreEntry& entry : table) {
            if (!lines.next(line)) {
                return;
            }
            entry.setName(line.substr(0, kNameCharsRead));
            if (!lines.next(line)) {
                return;
            }
            // Text after the number is ignored: "  120 points" gives 120.
            skipBlanks(line);
            entry.score = takeNumber(line).value_or(0);
        }
    }
}

bool parseOptions(std::string_view text, Options& options) {
    // The order must match formatOptions. Each value is stored as soon as it is read, so "0 x"
    // sets dynamicBackground to 0, keeps musicOn and returns false; loadRecords then saves that
    // mixture.
    for (std::int32_t* value : {&options.dynamicBackground, &options.musicOn}) {
        skipBlanks(text);
        const std::optional<std::int32_t> number = takeNumber(text);
        if (!number) {
            return false;
        }
        *value = *number;
    }
    return true;
}

std::string formatScores(const ScoreBoard& board) {
    std::string text;
    for (const ScoreTable& table : board.scoreTables) {
        for (const ScoreEntry& entry : table) {
            text.append(entry.nameText());
            text.append("\r\n");
            text.append(std::to_string(entry.score));
            text.append("\r\n");
        }
    }
    return text;
}

std::string formatOptions(const Options& options) {
    return std::to_string(options.dynamicBackground) + " " + std::to_string(options.musicOn);
}

RecordFiles::RecordFiles(FileSystem& fileSystem, RecordFolders folders, std::ostream* report)
    : fileSystem_(fileSystem),
      folders_(std::move(folders)),
      report_(report != nullptr ? *report : std::cerr) {}

std::filesystem::path RecordFiles::pathOf(std::string_view fileName) const {
    return folders_.user / fileName;
}

void RecordFiles::removeLeftovers() const {
    // The information text is not listed because nothing here writes it.
    for (const char* name : {kScoresFile, kOptionsFile}) {
        fileSystem_.removeLeftovers(pathOf(name));
    }
}

void RecordFiles::loadGameInfo(GameInfo& info) const {
    parseGameInfo(fileSystem_.readHead(folders_.data / kGameInfoFile, kMaxRecordFileBytes).bytes,
                  info);
}

void RecordFiles::loadScores(ScoreBoard& board) {
    const std::filesystem::path path = pathOf(kScoresFile);
    const FileRead file = fileSystem_.readHead(path, kMaxRecordFileBytes);
    // Saving would rename a new file over it, which its own access rights do not prevent.
    keepScoresFile_ = file.outcome == FileRead::Outcome::Unreadable;
    if (keepScoresFile_) {
        report_ << "kubrola: " << path.string() << ": " << file.reason
                << "; it is left as it is, and the high scores of this session will not be saved\n";
    }
    parseScores(file.bytes, board);
}

bool RecordFiles::loadOptions(Options& options) const {
    // Defaults go in first, so a failed read cannot leave values from an earlier load.
    options = Options{};
    const FileRead file = fileSystem_.readHead(pathOf(kOptionsFile), kMaxRecordFileBytes);
    return file.outcome == FileRead::Outcome::Read && parseOptions(file.bytes, options);
}

bool RecordFiles::saveOptions(const Options& options) const {
    return fileSystem_.replace(pathOf(kOptionsFile), formatOptions(options));
}

bool RecordFiles::saveScores(const ScoreBoard& board) const {
    return !keepScoresFile_ && fileSystem_.replace(pathOf(kScoresFile), formatScores(board));
}

void loadRecords(Records& records, RecordFiles& files) {
    files.removeLeftovers();
    files.loadGameInfo(records.gameInfo);
    files.loadScores(records.scores);
    if (!files.loadOptions(records.options)) {
        files.saveOptions(records.options);
    }
}

int findScoreRank(const ScoreBoard& board, int mode, std::int32_t score) {
    if (!isPlayedTable(mode)) {
        return kNoScoreRank;
    }
    const ScoreTable& table = board.scoreTables[static_cast<std::size_t>(mode)];
    // Strictly greater: a score equal to an entry's goes below it.
    const auto beaten = std::find_if(table.begin(), table.end(), [score](const ScoreEntry& entry) {
        return score > entry.score;
    });
    // When no entry is beaten the distance is 10, which equals kNoScoreRank. With scores 500, 300,
    // 300 and then zeros, a score of 300 gets rank 3; a score of 0 finds no place even in an empty
    // table.
    return static_cast<int>(beaten - table.begin());
}

void insertScore(ScoreBoard& board, int mode, std::int32_t score, int rank) {
    if (!isPlayedTable(mode) || rank < 0 || rank >= kScoreTableEntries) {
        // A refused call still resets the place, but leaves nameEntryActive and the tables alone.
        board.scoreRank = kNoScoreRank;
        return;
    }
    ScoreTable& table = board.scoreTables[static_cast<std::size_t>(mode)];
    // Source and target overlap, so the copy runs from the end. Rank 7 moves entries 7 and 8 to 8
    // and 9; rank 9 moves nothing and the last entry is simply replaced.
    std::copy_backward(table.begin() + rank, table.end() - 1, table.end());
    table[static_cast<std::size_t>(rank)] = ScoreEntry{};
    table[static_cast<std::size_t>(rank)].score = score;
    board.scoreRank = rank;
    board.nameEntryActive = true;
}

NameEdit editName(ScoreBoard& board, int mode, int virtualKey) {
    if (!board.nameEntryActive) {
        return NameEdit::Ignored;
    }
    // Enter always ends the entry, so a stray place can never hold the screen for good.
    if (virtualKey == kVkEnter) {
        board.nameEntryActive = false;
        return NameEdit::Confirmed;
    }
    if (!isPlayedTable(mode) || board.scoreRank < 0 || board.scoreRank >= kScoreTableEntries) {
        return NameEdit::Ignored;
    }
    ScoreEntry& entry =
        board
            .scoreTables[static_cast<std::size_t>(mode)][static_cast<std::size_t>(board.scoreRank)];
    // A copy is needed: nameText is a view into the entry's own buffer, which setName clears
    // before it copies.
    std::string name(entry.nameText());
    // Backspace on an empty name falls through to the last branch, since it is not a name
    // character either.
    if (virtualKey == kVkBackspace && !name.empty()) {
        name.pop_back();
    } else if (isNameCharacter(virtualKey) && name.size() < kNameCharsTyped) {
        // The accepted key codes equal the ASCII codes of digits, capital letters and space, so
        // the cast suffices and letters are stored as capitals.
        name.push_back(static_cast<char>(virtualKey));
    } else {
        return NameEdit::Ignored;
    }
    entry.setName(name);
    return NameEdit::Changed;
}
