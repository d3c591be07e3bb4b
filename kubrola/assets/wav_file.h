#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Mono 16-bit PCM samples as a RIFF "WAVE" file with a "fmt " and a "data" chunk.
std::string wavFileBytes(const std::vector<int16_t>& samples, int sampleRate);
