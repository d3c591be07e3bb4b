#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Text lines of the heads-up display, composed into fixed buffers so a frame allocates nothing.
inline constexpr std::size_t kTextBufferSize = 80;
using TextBuffer = char[kTextBufferSize];

// Width the dots fill a high-score row up to.
inline constexpr int kHighScoreLineWidth = 26;

// A number as "%d".
void formatNumber(TextBuffer& out, std::int32_t value);
// Game time as minutes and two-digit seconds: 5 s is "0:05", 600 s is "10:00". Negative times
// read as 0:00.
void formatGameTime(TextBuffer& out, std::int32_t gameSeconds);
// High-score row i (0..9): place, name, dots and score. The dots make the row 26 characters;
// a row that is already longer gets as many dots as it is too long. `entering` marks the row
// being named: its filler starts with '_'.
void formatHighScoreRow(TextBuffer& out, int i, std::string_view name, std::int32_t score,
                        bool entering);
