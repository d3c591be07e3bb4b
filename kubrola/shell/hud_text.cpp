/*
 * Formats numbers, game times and high-score rows into the caller's fixed-size buffers. A
 * high-score row is built as two texts, place with name and score, which are then joined around a
 * filler.
 */
#include "shell/hud_text.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kLastRow = 9;
constexpr int kSecondsPerMinute = 60;
constexpr int kTwoDigits = 10;
}  // namespace

void formatNumber(TextBuffer& out, std::int32_t value) {
    std::snprintf(out, kTextBufferSize, "%d", value);
}

void formatGameTime(TextBuffer& out, std::int32_t gameSeconds) {
    const std::int32_t seconds = gameSeconds < 0 ? 0 : gameSeconds;
    const std::int32_t m = seconds / kSecondsPerMinute;
    const std::int32_t s = seconds % kSecondsPerMinute;
    // 65 seconds give m = 1 and s = 5, so the zero is added: "1:05".
    if (s < kTwoDigits) {
        std::snprintf(out, kTextBufferSize, "%d:%c%d", m, '0', s);
    } else {
        std::snprintf(out, kTextBufferSize, "%d:%d", m, s);
    }
}

void formatHighScoreRow(TextBuffer& out, int i, std::string_view name, std::int32_t score,
                        bool entering) {
    char line[kTextBufferSize];
    // Clips the name to 40 characters; the precision is also needed because a string_view need not
    // end in a null.
    const int nameLength =
        static_cast<int>(name.size() < kTextBufferSize / 2 ? name.size() : kTextBufferSize / 2);
    if (i == kLastRow) {
        std::snprintf(line, sizeof line, "10 %.*s", nameLength, name.data());
    } else {
        std::snprintf(line, sizeof line, "%d  %.*s", i + 1, nameLength, name.data());
    }
    char scoreText[kTextBufferSize];
    formatNumber(scoreText, score);
    const std::size_t lineLength = std::strlen(line);
    const std::size_t scoreLength = std::strlen(scoreText);
    // The line keeps at most half the buffer, so the score and some filler always fit.
    const std::size_t room = kTextBufferSize - 1 - lineLength - scoreLength;
    // "1  ANNA" and "1200" take 7 + 4 characters, so 15 dots fill the row to 26.
    const int wanted = kHighScoreLineWidth - static_cast<int>(lineLength + scoreLength);
    std::size_t dots = static_cast<std::size_t>(std::abs(wanted));
    dots = dots > room ? room : dots;
    char* end = out;
    std::memcpy(end, line, lineLength);
    end += lineLength;
    std::memset(end, '.', dots);
    // The mark replaces the first dot. A row of exactly 26 characters has no dots, so one is
    // added, or the score would overwrite the mark.
    if (entering && room > 0) {
        *end = '_';
        dots = dots == 0 ? 1 : dots;
    }
    end += dots;
    std::memcpy(end, scoreText, scoreLength);
    end[scoreLength] = '\0';
}
