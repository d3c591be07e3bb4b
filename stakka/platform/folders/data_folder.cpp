/*
 * Picks the folder that help is read from, trying the program's own folder first and accepting a
 * candidate only if it contains a help directory.
 */
#include "platform/folders/data_folder.h"

#include <system_error>

namespace {

constexpr char kHelpFolder[] = "help";

bool HoldsHelp(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code form does not throw, so a folder that cannot be examined counts as holding no
    // help.
    return std::filesystem::is_directory(folder / kHelpFolder, error);
}

}  // namespace

std::filesystem::path InstalledDataFolder() {
    return STAKKA_INSTALLED_DATA;
}

std::filesystem::path FindDataFolder(const std::filesystem::path& program_folder,
                                     const std::filesystem::path& installed_data) {
    if (HoldsHelp(program_folder)) {
        return program_folder;
    }
    // Resolves ".." in the text alone: "/opt/bin" with "../share/stakka" gives
    // "/opt/share/stakka".
    const std::filesystem::path installed = (program_folder / installed_data).lexically_normal();
    return HoldsHelp(installed) ? installed : std::filesystem::path();
}
