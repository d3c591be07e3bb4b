#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/file_system.h"

// Files held in memory by path, with every call written to a log ("read scores.dat",
// "replace options.dat", "clean scores.dat"). A file can be marked unreadable with its bytes
// kept, as one with no read permission, which even a test running as root cannot make on a
// real disk. Like a rename, a replace takes the place of an unreadable file too.
class MemoryFileSystem final : public FileSystem {
public:
    void write(const std::filesystem::path& file, std::string_view bytes) {
        files_[file] = Entry{std::string(bytes), {}};
    }
    void makeUnreadable(const std::filesystem::path& file,
                        std::string reason = "Permission denied") {
        files_[file].unreadableReason = std::move(reason);
    }
    void remove(const std::filesystem::path& file) { files_.erase(file); }
    // The bytes held, unreadable or not; empty for a missing file.
    std::string read(const std::filesystem::path& file) const {
        const auto found = files_.find(file);
        return found == files_.end() ? std::string() : found->second.bytes;
    }
    // Paths of every file, sorted, separated by blanks.
    std::string listing() const {
        std::string names;
        for (const auto& [path, entry] : files_) {
            names.append(names.empty() ? "" : " ").append(path.string());
        }
        return names;
    }
    // How many logged calls are `call` ("replace scores.dat") or of its kind ("replace").
    long count(std::string_view call) const {
        const std::string kind = std::string(call) + " ";
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& logged) {
            return logged == call || logged.compare(0, kind.size(), kind) == 0;
        });
    }

    FileRead readHead(const std::filesystem::path& file, std::size_t maxBytes) override {
        calls.push_back("read " + file.string());
        const auto found = files_.find(file);
        if (found == files_.end()) {
            return FileRead{};
        }
        if (!found->second.unreadableReason.empty()) {
            return FileRead{FileRead::Outcome::Unreadable, {}, found->second.unreadableReason};
        }
        return FileRead{FileRead::Outcome::Read, found->second.bytes.substr(0, maxBytes), {}};
    }
    bool replace(const std::filesystem::path& file, std::string_view content) override {
        calls.push_back("replace " + file.string());
        if (failReplaces) {
            return false;
        }
        write(file, content);
        return true;
    }
    void removeLeftovers(const std::filesystem::path& file) override {
        calls.push_back("clean " + file.string());
    }

    // Every replace fails (a full disk, a read-only folder) and changes nothing.
    bool failReplaces = false;
    std::vector<std::string> calls;

private:
    struct Entry {
        std::string bytes;
        std::string unreadableReason;  // empty: readable
    };
    std::map<std::filesystem::path, Entry> files_;
};
