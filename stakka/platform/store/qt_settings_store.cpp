#include "platform/store/qt_settings_store.h"

namespace {

inline constexpr const char* kOrganisation = "Velmor Software";
inline constexpr const char* kApplication = "stakka";

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Path(std::string_view group, std::string_view key) {
    return ToQt(group) + QLatin1Char('/') + ToQt(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication) {}

QtSettingsStore::QtSettingsStore(const QString& file_name, QSettings::Format format)
    : settings_(file_name, format) {}

int32_t QtSettingsStore::ReadInt(std::string_view group, std::string_view key, int32_t fallback) {
    const QVariant value = settings_.value(Path(group, key));
    if (!value.isValid()) {
        return fallback;
    }
    // Text files hand integers back as strings; anything that is not a 32-bit number counts
    // as missing, like a registry value of the wrong type.
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

std::string QtSettingsStore::ReadString(std::string_view group, std::string_view key,
                                        std::string_view fallback) {
    const QVariant value = settings_.value(Path(group, key));
    if (!value.isValid()) {
        return std::string(fallback);
    }
    return value.toString().toStdString();
}

void QtSettingsStore::WriteInt(std::string_view group, std::string_view key, int32_t value) {
    settings_.setValue(Path(group, key), static_cast<int>(value));
}

void QtSettingsStore::WriteString(std::string_view group, std::string_view key,
                                  std::string_view value) {
    settings_.setValue(Path(group, key), ToQt(value));
}

void QtSettingsStore::Sync() {
    settings_.sync();
}
