/*
 * Builds the whole sound file in memory as one string: a 44-byte header with sizes worked out from
 * the sample count, then the samples.
 */
#include "wav_file.h"

#include "little_endian.h"

namespace {

constexpr uint32_t kFormatChunkSize = 16;
constexpr uint32_t kPcmFormat = 1;
constexpr uint32_t kBytesPerSample = 2;

}  // namespace

std::string wavFileBytes(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * kBytesPerSample;
    std::string out;
    out += "RIFF";
    // This size leaves out the 8 bytes up to its own end: 100 samples give 4 + 24 + 208 = 236.
    putLittle32(out, 4 + (8 + kFormatChunkSize) + (8 + dataBytes));
    out += "WAVEfmt ";
    putLittle32(out, kFormatChunkSize);
    putLittle16(out, kPcmFormat);
    putLittle16(out, 1);
    putLittle32(out, static_cast<uint32_t>(sampleRate));
    putLittle32(out, static_cast<uint32_t>(sampleRate) * kBytesPerSample);
    putLittle16(out, kBytesPerSample);
    putLittle16(out, 16);
    out += "data";
    putLittle32(out, dataBytes);
    for (int16_t s : samples) {
        putLittle16(out, static_cast<uint16_t>(s));
    }
    return out;
}
