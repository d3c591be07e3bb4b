#pragma once

#include <filesystem>
#include <string>

// Where kubrola reads its data ("Graphics", "Sound", "gameinfo.txt", "help.htm") and keeps the
// player's files ("scores.dat", "options.dat").
struct GameFolders {
    // Empty when no data was found: the game then looks in the working directory.
    std::filesystem::path data;
    std::filesystem::path user;
};

// What the lookup depends on, so that it can be tried on any tree.
struct FolderSearch {
    // The folder of the running executable.
    std::filesystem::path programFolder;
    // The installed data seen from the program's folder ("../share/kubrola" in a usual prefix).
    std::filesystem::path installedData;
    // $XDG_DATA_HOME, taken only when it is absolute.
    std::string dataHome;
    // The user's home folder.
    std::string home;
};

// A program with its data beside it (a build tree) keeps everything in its own folder. Any
// other reads its data from installedData relative to itself, wherever the prefix was moved,
// and keeps the player's files in the XDG data home, under "kubrola".
GameFolders findGameFolders(const FolderSearch& search);

// The search of this process: its program folder, the install layout it was built for, the
// environment and, without $HOME, the user's account entry.
FolderSearch currentFolderSearch(const std::filesystem::path& programFolder);

// Creates the player's folder, and any missing parent, readable by the user alone. False when
// it cannot be made; its files then read as missing and fail to save, as unreadable files do.
bool makeUserFolder(const std::filesystem::path& folder);
