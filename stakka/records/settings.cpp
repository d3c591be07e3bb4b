#include "records/settings.h"

#include <algorithm>
#include <string>

namespace {

struct PersistedSet {
    const char* name;
    int set;
};

// The spare set is never persisted.
constexpr PersistedSet kPersistedSets[] = {
    {"single", kKeySetSingle},
    {"player1", kKeySetPlayer1},
    {"player2", kKeySetPlayer2},
};

constexpr const char* kActionNames[kKeyActions] = {"rotate", "down", "left", "right", "drop"};

int32_t Flag(int32_t value) {
    return value != 0 ? 1 : 0;
}

std::string KeyName(const char* set, const char* action, const char* part) {
    return std::string(set) + "_" + action + "_" + part;
}

// Both directions walk the same list, so load and save can never disagree on a key or order.
template <typename IntVisitor, typename TextVisitor>
void VisitSettings(IntVisitor&& int_key, TextVisitor&& text_key, auto& s) {
    int_key("paused", s.paused);
    int_key("preview", s.preview);
    int_key("lineup", s.lineup);
    int_key("ghost", s.ghost);
    int_key("animation", s.animation);
    int_key("speedup", s.speedup);
    int_key("beep", s.beep);
    int_key("penalty", s.penalty);
    int_key("num_players", s.num_players);
    int_key("client_port", s.client_port);
    int_key("server_port", s.server_port);
    text_key("client_address", s.client_address);
    int_key("speed_initial", s.speed_initial);
    int_key("speed_final", s.speed_final);
    int_key("speed_pieces", s.speed_pieces);
    int_key("level_mode", s.level_mode);
    int_key("level_reset", s.level_reset);
    int_key("level_free", s.level_free);
    int_key("level_rows", s.level_rows);
    int_key("level_start", s.level_start);
    int_key("penalty_free", s.penalty_free);
    int_key("highlight_mode", s.highlight_mode);
    text_key("background_image", s.background_image);
    text_key("game_image", s.game_image);
}

template <typename IntVisitor, typename TextVisitor>
void VisitScores(IntVisitor&& int_key, TextVisitor&& text_key, auto& table) {
    for (int n = 1; n <= kHighScoreRows; ++n) {
        auto& entry = table.entries[n - 1];
        const std::string suffix = std::to_string(n);
        text_key("name_" + suffix, entry.name);
        int_key("score_" + suffix, entry.score);
        int_key("rows_" + suffix, entry.rows);
        int_key("pieces_" + suffix, entry.pieces);
    }
    int_key("dual_1", table.dual_1);
    int_key("dual_2", table.dual_2);
    int_key("network_wins", table.network_wins);
    int_key("network_loses", table.network_loses);
}

template <typename IntVisitor>
void VisitKeys(IntVisitor&& int_key, auto& keys) {
    for (const PersistedSet& set : kPersistedSets) {
        for (int action = 0; action < kKeyActions; ++action) {
            auto& binding = keys.sets[set.set][action];
            int_key(KeyName(set.name, kActionNames[action], "data"), binding.data);
            int_key(KeyName(set.name, kActionNames[action], "code"), binding.code);
        }
    }
}

}  // namespace

std::array<KeyBindingSet, kKeySets> KeyTable::DefaultSets() {
    const KeyBindingSet arrows = {{{38, 328}, {40, 336}, {37, 331}, {39, 333}, {32, 57}}};
    const KeyBindingSet player1 = {{{87, 17}, {83, 31}, {65, 30}, {68, 32}, {32, 57}}};
    KeyBindingSet player2 = arrows;
    player2[kActionDrop] = {13, 28};
    return {arrows, KeyBindingSet{}, player1, player2};
}

int KeyTable::SetFor(bool network, int num_players, int board) {
    if (network) {
        return board == 0 ? kKeySetSingle : kKeySetSpare;
    }
    if (num_players < 1 || num_players > 2 || board < 0 || board >= num_players) {
        return kKeySetSpare;
    }
    return 2 * (num_players - 1) + board;
}

int KeyTable::FindAction(int set, int32_t code, int32_t data) const {
    if (set < 0 || set >= kKeySets || set == kKeySetSpare || code == 0) {
        return -1;
    }
    for (int action = 0; action < kKeyActions; ++action) {
        const KeyBinding& binding = sets[set][action];
        if (binding.code == code && binding.data == data) {
            return action;
        }
    }
    return -1;
}

void SanitizeSettings(GameSettings& s) {
    // Flags are compared with 0 and sent to the peer: any other value reads as on.
    for (int32_t* flag : {&s.paused, &s.preview, &s.lineup, &s.ghost, &s.animation, &s.speedup,
                          &s.beep, &s.penalty, &s.level_mode, &s.level_reset, &s.highlight_mode}) {
        *flag = Flag(*flag);
    }
    // Any other player count would index past the two boards; one player is the safe game.
    if (s.num_players != 1 && s.num_players != 2) {
        s.num_players = 1;
    }
    // Ports outside TCP's range cannot be used; the default port can.
    for (int32_t* port : {&s.client_port, &s.server_port}) {
        if (*port < 0 || *port > 65535) {
            *port = kDefaultPort;
        }
    }
    // Speeds are tick counts used as divisors; the dialogs' range keeps them positive.
    s.speed_initial = std::clamp(s.speed_initial, kSpeedMin, kSpeedMax);
    s.speed_final = std::clamp(s.speed_final, kSpeedMin, s.speed_initial);
    // A period of 0 or less would divide by zero; any positive period works.
    s.speed_pieces = std::max(s.speed_pieces, int32_t{1});
    // level_rows divides the row count; the dialog's range keeps a level a real stretch of play.
    s.level_rows = std::clamp(s.level_rows, kLevelRowsMin, kLevelRowsMax);
    // A start level is also a count of generated rows: a negative one has no meaning and one
    // past 19 would start the game with a full well.
    s.level_start = std::clamp(s.level_start, int32_t{0}, kLevelStartMax);
    // A generated row keeps at least one hole (a full one would score at the next landing) and
    // at least one block, as the dialogs allow.
    s.level_free = std::clamp(s.level_free, kFreeMin, kFreeMax);
    s.penalty_free = std::clamp(s.penalty_free, kFreeMin, kFreeMax);
}

void LoadSettings(SettingsStore& store, GameSettings& settings, KeyTable& keys,
                  HighScoreTable& scores) {
    auto read_int = [&store](std::string_view group) {
        return [&store, group](const std::string& key, int32_t& value) {
            value = store.ReadInt(group, key, value);
        };
    };
    auto read_text = [&store](std::string_view group) {
        return [&store, group](const std::string& key, std::string& value) {
            value = store.ReadString(group, key, value);
        };
    };
    VisitScores(read_int(kHighScoresGroup), read_text(kHighScoresGroup), scores);
    VisitSettings(read_int(kSettingsGroup), read_text(kSettingsGroup), settings);
    VisitKeys(read_int(kSettingsGroup), keys);
    SanitizeSettings(settings);
}

void SaveSettings(SettingsStore& store, const GameSettings& settings, const KeyTable& keys,
                  const HighScoreTable& scores) {
    auto write_int = [&store](std::string_view group) {
        return [&store, group](const std::string& key, const int32_t& value) {
            store.WriteInt(group, key, value);
        };
    };
    auto write_text = [&store](std::string_view group) {
        return [&store, group](const std::string& key, const std::string& value) {
            store.WriteString(group, key, value);
        };
    };
    VisitScores(write_int(kHighScoresGroup), write_text(kHighScoresGroup), scores);
    VisitSettings(write_int(kSettingsGroup), write_text(kSettingsGroup), settings);
    VisitKeys(write_int(kSettingsGroup), keys);
}
