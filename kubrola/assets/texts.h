#pragma once

#include <string>
#include <vector>

// Lines of the game-information screen: at most as many as fit on its panel, each short
// enough for one line of it.
std::vector<std::string> gameInfoLines();

// "gameinfo.txt" (lines ended by CR LF) and "help.htm" into folder; false when a file fails.
bool writeTexts(const std::string& folder);
