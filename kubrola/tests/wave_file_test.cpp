/*
 * Builds WAVE files in memory, byte by byte, and checks what parseWave accepts and refuses, then
 * tries readWaveFile on paths that hold no regular file. Small helpers nest: put16, put32 and tag
 * write fields, chunk wraps a body, and riff joins chunks into a whole file. Damaged cases start
 * from these well-formed pieces and spoil one thing.
 */
#include "game/wave_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "doubles/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as RIFF requires: 22050 is 0x5622 and becomes 22 56 00 00.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(std::uint8_t(v >> (8 * i)));
    }
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void tag(Bytes& b, const char* t) {
    // Copies exactly four characters without a terminator, hence the trailing space in "fmt ".
    for (int i = 0; i < 4; ++i) {
        b.push_back(std::uint8_t(t[i]));
    }
}
// Appends one by one: GCC 12 misreads range inserts into fresh vectors as overflows.
void append(Bytes& b, const Bytes& more) {
    for (std::uint8_t v : more) {
        b.push_back(v);
    }
}

Bytes fmtChunk() {
    Bytes b;
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);      // PCM
    put16(b, 1);      // mono
    put32(b, 22050);  // rate
    put32(b, 44100);  // bytes per second
    put16(b, 2);      // block align
    put16(b, 16);     // bits
    return b;
}

Bytes chunk(const char* t, const Bytes& body) {
    Bytes b;
    tag(b, t);
    put32(b, std::uint32_t(body.size()));
    append(b, body);
    // Chunks start at even offsets, but the size field leaves out the padding: a body of 3 bytes
    // is stored with size 3 and takes 12 bytes in all.
    if (body.size() % 2) {
        b.push_back(0);
    }
    return b;
}

// The RIFF size counts everything after the first 8 bytes; sizeDelta makes it lie without changing
// the contents.
Bytes riff(const std::vector<Bytes>& chunks, std::int64_t sizeDelta = 0) {
    Bytes body;
    tag(body, "WAVE");
    for (const Bytes& c : chunks) {
        append(body, c);
    }
    Bytes b;
    tag(b, "RIFF");
    put32(b, std::uint32_t(std::int64_t(body.size()) + sizeDelta));
    append(b, body);
    return b;
}

TEST(WaveFile, ReadsFormatAndSamplesPastOtherChunks) {
    Bytes samples = {1, 2, 3, 4, 5, 6};
    // The odd-sized LIST chunk comes first, so a reader that forgets the padding byte would miss
    // the format chunk.
    auto wave = parseWave(riff({chunk("LIST", {9, 9, 9}), fmtChunk(), chunk("data", samples)}));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->formatTag, 1);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->samplesPerSecond, 22050);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(wave->samples, samples);
}

TEST(WaveFile, RefusesDamagedFiles) {
    Bytes data = chunk("data", {1, 2, 3, 4});
    Bytes truncated = riff({fmtChunk(), data});
    // Cuts two of the four sample bytes while the chunk still claims four.
    truncated.resize(truncated.size() - 2);
    Bytes shortFormat = chunk("fmt ", {1, 0, 1, 0});
    Bytes notWave = riff({fmtChunk(), data});
    // Byte 8 is the 'W' of "WAVE"; the RIFF tag before it stays intact.
    notWave[8] = 'X';
    Bytes hugeChunk = riff({fmtChunk()});
    tag(hugeChunk, "data");
    // The samples would start at offset 44, and adding this size in 32 bits wraps round to 28,
    // which a careless bounds check would accept.
    put32(hugeChunk, 0xfffffff0u);
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"empty", {}},
        {"not a RIFF form", notWave},
        {"no format chunk", riff({data})},
        {"format after data", riff({data, fmtChunk()})},
        {"short format chunk", riff({shortFormat, data})},
        {"data runs past the end", truncated},
        {"chunk size near 4 GiB", hugeChunk},
        {"no data chunk", riff({fmtChunk()})},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(parseWave(bytes)) << name;
    }
}

TEST(WaveFile, OverstatedRiffSizeReadsOnlyWhatIsThere) {
    // The header claims 1038 bytes after the size field where only 38 follow.
    auto wave = parseWave(riff({fmtChunk(), chunk("data", {7, 8})}, 1000));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples, (Bytes{7, 8}));
}

TEST(WaveFile, MissingFileGivesNothing) {
    EXPECT_FALSE(readWaveFile("no/such/file.wav"));
}

TEST(WaveFile, FoldersAndPipesInPlaceOfTheFileGiveNothingAtOnce) {
    TempFolder folder;
    const std::filesystem::path pipe = folder.path() / "fall.wav";
    const std::filesystem::path dir = folder.path() / "fill.wav";
    // A pipe without a writer would block a plain open for good.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    // A blocking open would hang the test here rather than fail it.
    EXPECT_FALSE(readWaveFile(pipe.string()));
    EXPECT_FALSE(readWaveFile(dir.string()));
}

}  // namespace
