#pragma once

#include <filesystem>

// The install layout this program was built for: its data folder seen from its program
// folder ("../share/stakka" in a usual prefix).
std::filesystem::path InstalledDataFolder();

// The folder that holds stakka's "help" pages: the program's own folder when they are beside
// it (a build tree), else installed_data relative to it (an installed game, wherever its
// prefix was moved). Empty when neither has them; help is then looked up from the working
// directory.
std::filesystem::path FindDataFolder(const std::filesystem::path& program_folder,
                                     const std::filesystem::path& installed_data);
