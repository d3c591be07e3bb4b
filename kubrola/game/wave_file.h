#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Format tag of uncompressed PCM samples, the only kind the game plays.
inline constexpr int kWaveFormatPcm = 1;

// A sound effect as read from a RIFF "WAVE" file: its format chunk and its sample bytes.
struct WaveData {
    int formatTag = 0;
    int channels = 0;
    int samplesPerSecond = 0;
    int avgBytesPerSecond = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    int extraSize = 0;
    std::vector<std::uint8_t> samples;
};

// Parses the bytes of a WAVE file; nothing when the RIFF form, the "fmt " chunk or the
// "data" chunk is missing or runs past the end of the bytes.
std::optional<WaveData> parseWave(const std::vector<std::uint8_t>& bytes);

// Reads and parses a WAVE file; nothing when it is not a regular file, cannot be opened, is
// larger than kMaxWaveFileBytes, or does not parse.
std::optional<WaveData> readWaveFile(const std::string& fileName);

inline constexpr std::size_t kMaxWaveFileBytes = 32u * 1024u * 1024u;
