// Feeds arbitrary bytes to the readers of "scores.dat", "options.dat" and "gameinfo.txt".
// Beyond the sanitizers' checks it asserts that every held text stays zero-terminated and
// within its limits, and that whatever was read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/records.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkScores(std::string_view text) {
    ScoreBoard board;
    parseScores(text, board);
    for (const ScoreTable& table : board.scoreTables) {
        for (const ScoreEntry& entry : table) {
            require(entry.name.back() == '\0');
            require(entry.nameText().size() <= kNameCharsRead);
        }
    }
    ScoreBoard again;
    parseScores(formatScores(board), again);
    require(formatScores(again) == formatScores(board));
}

void checkOptions(std::string_view text) {
    Options options;
    if (parseOptions(text, options)) {
        Options again{0, 0};
        require(parseOptions(formatOptions(options), again));
        require(again.dynamicBackground == options.dynamicBackground);
        require(again.musicOn == options.musicOn);
    }
}

void checkGameInfo(std::string_view text) {
    GameInfo info;
    parseGameInfo(text, info);
    require(info.gameInfoLineCount >= 0 && info.gameInfoLineCount <= kGameInfoMaxLines);
    for (int i = 0; i < info.gameInfoLineCount; ++i) {
        require(info.gameInfoLines[static_cast<std::size_t>(i)].back() == '\0');
        require(info.line(i).size() <= kGameInfoLineChars);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkScores(text);
    checkOptions(text);
    checkGameInfo(text);
    return 0;
}
