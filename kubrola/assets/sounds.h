#pragma once

#include <string>

// Synthesises the six effects into folder (which must exist); false when a file fails.
bool writeSounds(const std::string& folder);
