/*
 * Keeps settings in one map from a group and key pair to either an integer or a string; reads,
 * writes and counts share it, and being public it can be filled or inspected directly.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "records/settings.h"

// A settings store in memory; a value stored as text reads as missing when an integer is
// asked for, like a registry value of the wrong type.
class MemoryStore : public SettingsStore {
public:
    using Value = std::variant<int32_t, std::string>;
    using Key = std::pair<std::string, std::string>;

    int32_t ReadInt(std::string_view group, std::string_view key, int32_t fallback) override {
        auto it = values.find(Key(group, key));
        // The type check has to come before std::get, which throws std::bad_variant_access when
        // the variant holds the other type.
        if (it == values.end() || !std::holds_alternative<int32_t>(it->second)) {
            return fallback;
        }
        return std::get<int32_t>(it->second);
    }
    std::string ReadString(std::string_view group, std::string_view key,
                           std::string_view fallback) override {
        auto it = values.find(Key(group, key));
        if (it == values.end() || !std::holds_alternative<std::string>(it->second)) {
            return std::string(fallback);
        }
        return std::get<std::string>(it->second);
    }
    void WriteInt(std::string_view group, std::string_view key, int32_t value) override {
        // Replaces the old value along with its type, so after an integer is written over text,
        // ReadString on that key returns its fallback.
        values[Key(group, key)] = value;
    }
    void WriteString(std::string_view group, std::string_view key,
                     std::string_view value) override {
        values[Key(group, key)] = std::string(value);
    }

    int CountIn(std::string_view group) const {
        int count = 0;
        for (const auto& [key, value] : values) {
            // Matches the whole group name; a key written twice is one map entry and counts once.
            count += key.first == group ? 1 : 0;
        }
        return count;
    }

    std::map<Key, Value> values;
};
