#include "platform/folders/game_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace {

// The folder whose presence marks a complete data folder.
constexpr char kDataMarker[] = "Graphics";
constexpr char kGameFolder[] = "kubrola";

bool holdsData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / kDataMarker, error);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return "";
    }
    return found->pw_dir;
}

std::filesystem::path userDataHome(const FolderSearch& search) {
    const std::filesystem::path dataHome(search.dataHome);
    if (dataHome.is_absolute()) {
        return dataHome;
    }
    const std::filesystem::path home(search.home);
    // A process without any home falls back to the root folder, as Qt's own lookup does; for
    // anyone but the administrator the files there then behave as unreadable ones.
    return (home.is_absolute() ? home : std::filesystem::path("/")) / ".local" / "share";
}

}  // namespace

GameFolders findGameFolders(const FolderSearch& search) {
    if (holdsData(search.programFolder)) {
        return GameFolders{search.programFolder, search.programFolder};
    }
    GameFolders folders;
    folders.user = userDataHome(search) / kGameFolder;
    const std::filesystem::path installed =
        (search.programFolder / search.installedData).lexically_normal();
    if (holdsData(installed)) {
        folders.data = installed;
    }
    return folders;
}

FolderSearch currentFolderSearch(const std::filesystem::path& programFolder) {
    FolderSearch search;
    search.programFolder = programFolder;
    search.installedData = KUBROLA_INSTALLED_DATA;
    search.dataHome = environment("XDG_DATA_HOME");
    search.home = environment("HOME");
    if (search.home.empty()) {
        search.home = accountHome();
    }
    return search;
}

bool makeUserFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    const std::filesystem::path parent = folder.parent_path();
    if (folder.empty() || parent == folder || !makeUserFolder(parent)) {
        return false;
    }
    // Another start of the game may make it at the same moment: what counts is that it is
    // there afterwards.
    ::mkdir(folder.c_str(), S_IRWXU);
    return std::filesystem::is_directory(folder, error);
}
