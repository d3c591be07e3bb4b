#pragma once

#include "platform/store/qt_settings_store.h"
#include "records/settings.h"

// The game's settings store over the per-user settings file: the platform's file knows
// nothing of the game, so this is where the two meet. The file must outlive the store.
class RegistryStore final : public SettingsStore {
public:
    explicit RegistryStore(QtSettingsStore& file) : file_(file) {}

    int32_t ReadInt(std::string_view group, std::string_view key, int32_t fallback) override {
        return file_.ReadInt(group, key, fallback);
    }
    std::string ReadString(std::string_view group, std::string_view key,
                           std::string_view fallback) override {
        return file_.ReadString(group, key, fallback);
    }
    void WriteInt(std::string_view group, std::string_view key, int32_t value) override {
        file_.WriteInt(group, key, value);
    }
    void WriteString(std::string_view group, std::string_view key,
                     std::string_view value) override {
        file_.WriteString(group, key, value);
    }

private:
    QtSettingsStore& file_;
};
