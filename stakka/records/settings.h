#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/high_scores.h"

// A per-user key-value store with sections ("Settings", "HighScores"). A missing key, or a
// value that is not of the asked kind, yields the fallback. Writes never report failure.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int32_t ReadInt(std::string_view group, std::string_view key, int32_t fallback) = 0;
    virtual std::string ReadString(std::string_view group, std::string_view key,
                                   std::string_view fallback) = 0;
    virtual void WriteInt(std::string_view group, std::string_view key, int32_t value) = 0;
    virtual void WriteString(std::string_view group, std::string_view key,
                             std::string_view value) = 0;
};

inline constexpr std::string_view kSettingsGroup = "Settings";
inline constexpr std::string_view kHighScoresGroup = "HighScores";
inline constexpr int32_t kDefaultPort = 5150;
inline constexpr const char* kDefaultClientAddress = "127.0.0.1";

// Every user choice; fields are named by their store keys. Flags are 0 or 1.
struct GameSettings {
    int32_t paused = 0;
    int32_t preview = 1;
    int32_t lineup = 1;
    int32_t ghost = 0;
    int32_t animation = 0;
    int32_t speedup = 1;
    int32_t beep = 1;
    int32_t penalty = 1;
    int32_t num_players = 1;
    int32_t client_port = kDefaultPort;
    int32_t server_port = kDefaultPort;
    std::string client_address = kDefaultClientAddress;
    int32_t speed_initial = 19;
    int32_t speed_final = 1;
    int32_t speed_pieces = 20;
    int32_t level_mode = 0;
    int32_t level_reset = 0;
    int32_t level_free = 5;
    int32_t level_rows = 10;
    int32_t level_start = 0;
    int32_t penalty_free = 2;
    int32_t highlight_mode = 1;
    std::string background_image;
    std::string game_image;

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// Ranges the option dialogs accept; values from the store or a peer are clamped into them.
inline constexpr int32_t kSpeedMin = 1;
inline constexpr int32_t kSpeedMax = 19;
inline constexpr int32_t kFreeMin = 1;
inline constexpr int32_t kFreeMax = 9;
inline constexpr int32_t kLevelRowsMin = 5;
inline constexpr int32_t kLevelRowsMax = 100;
inline constexpr int32_t kLevelStartMax = 19;

// Brings every field into the range the game can work with (see settings.cpp for each rule).
void SanitizeSettings(GameSettings& settings);

// One key: the virtual-key code and the key data (scan code in bits 0..7, bit 8 the
// extended-key flag). Code 0 matches no key.
struct KeyBinding {
    int32_t code = 0;
    int32_t data = 0;

    friend bool operator==(const KeyBinding&, const KeyBinding&) = default;
};

enum KeyAction : int {
    kActionRotate = 0,
    kActionDown = 1,
    kActionLeft = 2,
    kActionRight = 3,
    kActionDrop = 4,
};
inline constexpr int kKeyActions = 5;

enum KeySet : int {
    kKeySetSingle = 0,
    kKeySetSpare = 1,  // never persisted, never configured: matches no key
    kKeySetPlayer1 = 2,
    kKeySetPlayer2 = 3,
};
inline constexpr int kKeySets = 4;

using KeyBindingSet = std::array<KeyBinding, kKeyActions>;

// The one process-wide key table: sets single, spare, player1, player2; actions rotate,
// down, left, right, drop.
struct KeyTable {
    std::array<KeyBindingSet, kKeySets> sets = DefaultSets();

    static std::array<KeyBindingSet, kKeySets> DefaultSets();
    // The set board `board` uses: single in network play, else 2 x (players - 1) + board.
    // Out-of-range players or boards fall back to the spare set, which matches nothing.
    static int SetFor(bool network, int num_players, int board);
    // The action of `set` bound to (code, data), or -1; code 0 never matches.
    int FindAction(int set, int32_t code, int32_t data) const;
};

// Every key of both sections, in store order: high-score rows, counters, settings, keys.
// Load keeps each default for a missing key and then sanitizes the settings.
void LoadSettings(SettingsStore& store, GameSettings& settings, KeyTable& keys,
                  HighScoreTable& scores);
void SaveSettings(SettingsStore& store, const GameSettings& settings, const KeyTable& keys,
                  const HighScoreTable& scores);
