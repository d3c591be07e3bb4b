#pragma once

#include <QSettings>

#include "records/settings.h"

// The settings store in the user's native QSettings location for organisation
// "Velmor Software", application "stakka". Integers are written as integers; a stored value
// that does not read as a 32-bit integer yields the fallback.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();
    // For tests: a store at an explicit file in the given format.
    QtSettingsStore(const QString& file_name, QSettings::Format format);

    int32_t ReadInt(std::string_view group, std::string_view key, int32_t fallback) override;
    std::string ReadString(std::string_view group, std::string_view key,
                           std::string_view fallback) override;
    void WriteInt(std::string_view group, std::string_view key, int32_t value) override;
    void WriteString(std::string_view group, std::string_view key, std::string_view value) override;
    // Writes pending changes to permanent storage (also done on destruction).
    void Sync();
    // Where the values live.
    QString FileName() const { return settings_.fileName(); }

private:
    QSettings settings_;
};
