#include "platform/store/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include <sys/stat.h>

namespace {

inline constexpr const char* kOrganisation = "Velmor Software";
inline constexpr const char* kApplication = "stakka";

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Path(std::string_view group, std::string_view key) {
    return ToQt(group) + QLatin1Char('/') + ToQt(key);
}

QString UserSettingsFile() {
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return folder.absoluteFilePath(QStringLiteral("%1/%2.conf").arg(kOrganisation, kApplication));
}

// A missing file is fine (it is created at exit); anything there must be a regular file.
// stat follows links and never opens, so a FIFO cannot block here.
bool IsUsableStoreFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return true;
    }
    return S_ISREG(info.st_mode);
}

std::unique_ptr<QSettings> OpenStore(const QString& path, QSettings::Format format) {
    if (!IsUsableStoreFile(path)) {
        std::fprintf(stderr,
                     "settings - %s: Not a regular file; the defaults are used and nothing is "
                     "saved\n",
                     QFile::encodeName(path).constData());
        return nullptr;
    }
    return std::make_unique<QSettings>(path, format);
}

}  // namespace

// An explicit file keeps the native format's location and text, and QSettings opens nothing
// but it (no organisation-wide or system-wide fallback files).
QtSettingsStore::QtSettingsStore() : QtSettingsStore(UserSettingsFile(), QSettings::NativeFormat) {}

QtSettingsStore::QtSettingsStore(const QString& file_name, QSettings::Format format)
    : file_name_(file_name), settings_(OpenStore(file_name, format)) {}

int32_t QtSettingsStore::ReadInt(std::string_view group, std::string_view key, int32_t fallback) {
    if (!settings_) {
        return fallback;
    }
    const QVariant value = settings_->value(Path(group, key));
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
    const QVariant value = settings_ ? settings_->value(Path(group, key)) : QVariant();
    if (!value.isValid()) {
        return std::string(fallback);
    }
    return value.toString().toStdString();
}

void QtSettingsStore::WriteInt(std::string_view group, std::string_view key, int32_t value) {
    if (settings_) {
        settings_->setValue(Path(group, key), static_cast<int>(value));
    }
}

void QtSettingsStore::WriteString(std::string_view group, std::string_view key,
                                  std::string_view value) {
    if (settings_) {
        settings_->setValue(Path(group, key), ToQt(value));
    }
}

void QtSettingsStore::Sync() {
    if (settings_) {
        settings_->sync();
    }
}
