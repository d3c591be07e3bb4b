/*
 * Gives a test a real directory for the length of one scope: the constructor makes it, the methods
 * work on files inside it, and the destructor deletes the tree.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "kubrola-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        // Passing an error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(std::string_view name, std::string_view content) const {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // write returns.
        std::ofstream(path_ / name, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    std::string read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names of everything in the folder, sorted, separated by blanks.
    std::string listing() const {
        std::string names;
        std::error_code ignored;
        std::vector<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
            sorted.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting makes files b and a always read "a b".
        std::sort(sorted.begin(), sorted.end());
        for (const auto& name : sorted) {
            names += (names.empty() ? "" : " ") + name;
        }
        return names;
    }

private:
    std::filesystem::path path_;
};
