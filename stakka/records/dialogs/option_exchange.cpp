/*
 * Converts between the game settings and the texts, numbers and switches the option dialogs hold.
 * ReadNumber is the one parser: LeadingNumber ignores whatever follows the digits, while
 * ParseIntegerField allows only blanks there. The combo numbers are applied one by one, so one
 * that fails its range leaves its own setting alone and the others still change.
 */
#include "records/dialogs/option_exchange.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Far beyond any 32-bit value, and far from overflowing 64 bits.
constexpr int64_t kSaturation = int64_t{1} << 40;

// The cast matters: isspace is undefined for negative values other than EOF, and a char above 127
// is negative where char is signed.
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads blanks, a sign and digits from `pos`; leaves `pos` after the last digit.
std::optional<int64_t> ReadNumber(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // A lone sign or "- 5" ends here, since digits must follow the sign directly. pos may already
    // be at the end of the text then, so callers must test the result and not just pos.
    if (pos >= text.size() || !IsDigit(text[pos])) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        // Capped after each digit, value is at most 2^40 before the next multiplication, so a text
        // of any length fits. 99999999999999 ends as 2^40.
        value = std::min(value * 10 + (text[pos] - '0'), kSaturation);
    }
    return negative ? -value : value;
}

bool InRange(std::optional<int64_t> value, int64_t min, int64_t max) {
    return value && *value >= min && *value <= max;
}

// Stores the combo's number when it lies in min..max; anything else keeps the setting.
void TakeIfInRange(const std::string& text, int64_t min, int64_t max, int32_t& setting) {
    const std::optional<int64_t> value = LeadingNumber(text);
    if (InRange(value, min, max)) {
        setting = static_cast<int32_t>(*value);
    }
}

}  // namespace

std::string ComboText(int64_t value) {
    return std::to_string(value) + "  ";
}

std::optional<int64_t> LeadingNumber(std::string_view text) {
    size_t pos = 0;
    return ReadNumber(text, pos);
}

IntegerField ParseIntegerField(std::string_view text, int32_t min, int32_t max) {
    size_t pos = 0;
    const std::optional<int64_t> value = ReadNumber(text, pos);
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    // "12x" stops at position 2 of 3 and is not a number, while " 12 " passes. This comes before
    // the range test, so trailing text counts as not a number even after a value that is too
    // large.
    if (!value || pos != text.size()) {
        return {IntegerCheck::kNotANumber, 0};
    }
    if (!InRange(value, min, max)) {
        return {IntegerCheck::kOutOfRange, 0};
    }
    return {IntegerCheck::kValid, static_cast<int32_t>(*value)};
}

int64_t SpeedToMilliseconds(int32_t speed) {
    return kSpeedMsStep * int64_t{speed} + kSpeedMsStep;
}

SpeedFields SpeedFieldsOf(const GameSettings& settings) {
    return {ComboText(SpeedToMilliseconds(settings.speed_initial)),
            ComboText(SpeedToMilliseconds(settings.speed_final)), settings.speed_pieces,
            settings.speedup != 0};
}

void ApplySpeedFields(const SpeedFields& fields, GameSettings& settings) {
    // The pairs hold pointers, so the loop writes to the settings although text and speed are
    // copies.
    for (auto [text, speed] : {std::pair{&fields.initial, &settings.speed_initial},
                               std::pair{&fields.final_speed, &settings.speed_final}}) {
        const std::optional<int64_t> ms = LeadingNumber(*text);
        if (InRange(ms, kSpeedMsMin, kSpeedMsMax)) {
            // Integer division: 975 ms gives the same speed as 950 ms.
            *speed = static_cast<int32_t>((*ms - kSpeedMsStep) / kSpeedMsStep);
        }
    }
    // A larger setting means more milliseconds, so a slower game. Both speeds must be in place
    // first: the texts 100 and 500 give 1 and 9, and the initial speed is raised to 9.
    if (settings.speed_initial < settings.speed_final) {
        settings.speed_initial = settings.speed_final;
    }
    // A count of 0 or less keeps the old period.
    if (fields.pieces > 0) {
        settings.speed_pieces = fields.pieces;
    }
    settings.speedup = fields.speedup ? 1 : 0;
}

// Any nonzero flag shows as checked, and ApplyLevelFields writes it back as 1.
LevelFields LevelFieldsOf(const GameSettings& settings) {
    return {ComboText(settings.level_start), ComboText(settings.level_rows),
            ComboText(settings.level_free), settings.level_reset != 0, settings.level_mode != 0};
}

void ApplyLevelFields(const LevelFields& fields, GameSettings& settings) {
    TakeIfInRange(fields.free_blocks, kFreeMin, kFreeMax, settings.level_free);
    TakeIfInRange(fields.rows, kLevelRowsMin, kLevelRowsMax, settings.level_rows);
    TakeIfInRange(fields.start, 0, kLevelStartMax, settings.level_start);
    settings.level_mode = fields.use_levels ? 1 : 0;
    settings.level_reset = fields.reset ? 1 : 0;
}

PenaltyFields PenaltyFieldsOf(const GameSettings& settings) {
    return {ComboText(settings.penalty_free), settings.penalty != 0};
}

void ApplyPenaltyFields(const PenaltyFields& fields, GameSettings& settings) {
    TakeIfInRange(fields.free_blocks, kFreeMin, kFreeMax, settings.penalty_free);
    settings.penalty = fields.use_penalties ? 1 : 0;
}

NetworkFields NetworkFieldsOf(const GameSettings& settings) {
    return {settings.server_port, settings.client_port, settings.client_address};
}

// Copies without tests and relies on NetworkSettingsDialog::accept() having checked the ports.
void ApplyNetworkFields(const NetworkFields& fields, GameSettings& settings) {
    settings.server_port = fields.server_port;
    settings.client_port = fields.client_port;
    settings.client_address = fields.client_address;
}
