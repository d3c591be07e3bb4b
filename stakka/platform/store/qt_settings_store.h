#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The settings store in the user's configuration folder: "Velmor Software/stakka.conf", where
// QSettings keeps the native user settings of organisation "Velmor Software", application
// "stakka". Integers are written as integers; a stored value that does not read as a 32-bit
// integer yields the fallback. The game reaches it through its own store interface, which
// the window's start-up adapts to this class.
//
// A path that names something other than a regular file (a FIFO, a folder, a device) is never
// opened: opening a FIFO would block the start, and writes to the others would go nowhere or
// replace what is there. The store then reads every fallback, writes nothing and says so
// once on the standard error stream.
class QtSettingsStore final {
public:
    QtSettingsStore();
    // For tests: a store at an explicit file in the given format.
    QtSettingsStore(const QString& file_name, QSettings::Format format);

    int32_t ReadInt(std::string_view group, std::string_view key, int32_t fallback);
    std::string ReadString(std::string_view group, std::string_view key, std::string_view fallback);
    void WriteInt(std::string_view group, std::string_view key, int32_t value);
    void WriteString(std::string_view group, std::string_view key, std::string_view value);
    // Writes pending changes to permanent storage (also done on destruction).
    void Sync();
    // Where the values live.
    const QString& FileName() const { return file_name_; }
    // False when the path is no regular file and the store stands in with the fallbacks.
    bool Usable() const { return settings_ != nullptr; }

private:
    QString file_name_;
    std::unique_ptr<QSettings> settings_;
};
