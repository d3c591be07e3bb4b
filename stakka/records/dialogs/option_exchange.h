#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/settings.h"

// The option dialogs' data exchange without widgets: what each dialog shows for the settings,
// and how the values it holds at OK become settings, with the range tests.

// A combo box's number as shown: the value followed by two blanks.
std::string ComboText(int64_t value);
// The number a combo box's text starts with (blanks, an optional sign, digits), or nothing
// when it starts otherwise. Values beyond 32 bits saturate, so they fail every range test.
std::optional<int64_t> LeadingNumber(std::string_view text);

// An edit box exchanged as an integer: the whole text, blanks around it allowed.
enum class IntegerCheck {
    kValid,
    kNotANumber,
    kOutOfRange,
};
struct IntegerField {
    IntegerCheck check = IntegerCheck::kNotANumber;
    int32_t value = 0;
};
IntegerField ParseIntegerField(std::string_view text, int32_t min, int32_t max);

// The speeds as milliseconds: setting v shows as 50 x v + 50.
int64_t SpeedToMilliseconds(int32_t speed);
inline constexpr int64_t kSpeedMsMin = 100;
inline constexpr int64_t kSpeedMsMax = 1000;
inline constexpr int64_t kSpeedMsStep = 50;
inline constexpr int32_t kSpeedPiecesMin = 1;
inline constexpr int32_t kSpeedPiecesMax = 2147483647;

struct SpeedFields {
    std::string initial;  // combo texts
    std::string final_speed;
    int32_t pieces = 1;  // already checked by the dialog to be 1 or more
    bool speedup = false;
};
SpeedFields SpeedFieldsOf(const GameSettings& settings);
// Out-of-range speeds keep their setting; the initial speed is never left faster than the
// final one.
void ApplySpeedFields(const SpeedFields& fields, GameSettings& settings);

struct LevelFields {
    std::string start;
    std::string rows;
    std::string free_blocks;
    bool reset = false;
    bool use_levels = false;
};
LevelFields LevelFieldsOf(const GameSettings& settings);
void ApplyLevelFields(const LevelFields& fields, GameSettings& settings);

struct PenaltyFields {
    std::string free_blocks;
    bool use_penalties = false;
};
PenaltyFields PenaltyFieldsOf(const GameSettings& settings);
void ApplyPenaltyFields(const PenaltyFields& fields, GameSettings& settings);

// Ports outside TCP's range would silently become another port, so the dialog refuses them.
inline constexpr int32_t kPortMin = 0;
inline constexpr int32_t kPortMax = 65535;

struct NetworkFields {
    int32_t server_port = 0;  // already checked by the dialog
    int32_t client_port = 0;
    std::string client_address;
};
NetworkFields NetworkFieldsOf(const GameSettings& settings);
void ApplyNetworkFields(const NetworkFields& fields, GameSettings& settings);
