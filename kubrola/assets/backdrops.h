#pragma once

#include <string>

// The still backdrop in four quarters and the three pairs of seamless moving planes.
bool writeBackdrops(const std::string& folder);
