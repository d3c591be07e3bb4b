#pragma once

#include <string>

// Composes the menu theme and the three game tracks into folder; false when a file fails.
bool writeMusic(const std::string& folder);
