/*
 * Reads a whole WAVE file into memory and walks its chunks until the samples are found.
 * readWaveFile checks the file type and size before it allocates, then hands the bytes to
 * parseWave, which bounds each chunk before the small readers at the top touch it. Those readers
 * do no checking of their own, so a new call needs its range proved first.
 */
#include "game/wave_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Combines four bytes with the lowest first, as RIFF stores them. Each byte is widened to unsigned
// before the shift, so a high top byte cannot run into a sign bit.
std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

int readU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return int(b[at]) | int(b[at + 1]) << 8;
}

bool hasTag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

void readFormat(const std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t size,
                WaveData& wave) {
    wave.formatTag = readU16(b, at);
    wave.channels = readU16(b, at + 2);
    // Clearing the top bit keeps the value non-negative as an int: 0xffffffff becomes 0x7fffffff.
    wave.samplesPerSecond = int(readU32(b, at + 4) & 0x7fffffffu);
    wave.avgBytesPerSecond = int(readU32(b, at + 8) & 0x7fffffffu);
    wave.blockAlign = readU16(b, at + 12);
    wave.bitsPerSample = readU16(b, at + 14);
    // A 16-byte format chunk ends before this field, so the extra size is read only from 18 bytes
    // on.
    wave.extraSize = size >= 18 ? readU16(b, at + 16) : 0;
}

}  // namespace

std::optional<WaveData> parseWave(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size may overstate the file; never read past what is really there.
    std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t(readU32(bytes, 4)) + 8);
    WaveData wave;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= end) {
        std::uint32_t size = readU32(bytes, at + 4);
        std::size_t body = at + 8;
        // Subtracting cannot wrap, because the loop condition guarantees body <= end. With a
        // 16-byte format chunk at 12, body is 20, the next chunk starts at 36 and its body at 44.
        if (size > end - body) {
            return std::nullopt;
        }
        if (hasTag(bytes, at, "fmt ")) {
            if (size < 16) {
                return std::nullopt;
            }
            readFormat(bytes, body, size, wave);
            haveFormat = true;
        } else if (hasTag(bytes, at, "data")) {
            // The format must come before the samples; the reverse order is rejected.
            if (!haveFormat) {
                return std::nullopt;
            }
            wave.samples.assign(bytes.begin() + std::ptrdiff_t(body),
                                bytes.begin() + std::ptrdiff_t(body + size));
            return wave;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

std::optional<WaveData> readWaveFile(const std::string& fileName) {
    // A pipe or device in place of the file would block the start-up for good.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) {
        return std::nullopt;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the conversion to unsigned.
    if (length < 0 || std::uint64_t(length) > kMaxWaveFileBytes) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        return std::nullopt;
    }
    return parseWave(bytes);
}
