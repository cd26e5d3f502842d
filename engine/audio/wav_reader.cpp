/*
 * Turns the bytes of a RIFF/WAVE file into float samples. ReadWavFile checks the size, loads the
 * file and passes the bytes to ParseWav, which walks the chunks, has ReadFormat validate the
 * format and runs Decode on each sample. The small byte readers check no bounds, so sizes are
 * compared before they are called. The format has to come before the data, and the walk ends at
 * the first 'data' chunk. Failures travel up as results, and ReadWavFile puts the path in front.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

namespace engine {
namespace {

using Bytes = std::span<const unsigned char>;

// Little-endian reads; callers have checked that the bytes are there.
uint32_t U16(Bytes b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}
// U16 returns an unsigned 32-bit value, so shifting the upper half by 16 loses nothing: bytes 44
// AC 00 00 give 0xAC44, or 44100.
uint32_t U32(Bytes b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Compares exactly four bytes, so a tag must have four characters; hence the trailing space in
// "fmt ".
bool IsTag(Bytes b, size_t at, std::string_view tag) {
    return std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

// A chunk id as text when it is printable, else as hexadecimal bytes.
std::string ChunkName(Bytes b, size_t at) {
    std::string text(reinterpret_cast<const char*>(b.data() + at), 4);
    // Bytes from 0x80 up fail this test whether char is signed (negative) or unsigned (above
    // 0x7E).
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return "'" + text + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex = "0x";
    for (const char c : text) {
        // Made unsigned so that the shift below yields an index from 0 to 15 and not a negative
        // one.
        const auto v = static_cast<unsigned char>(c);
        hex += kHex[v >> 4];
        hex += kHex[v & 15];
    }
    return hex;
}

constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Once ReadFormat succeeds, code is kPcm or kFloat, never kExtensible, and blockAlign is at least
// 1.
struct Format {
    uint32_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

Result<Format> ReadFormat(Bytes chunk) {
    if (chunk.size() < 16)
        return Fail("'fmt ' chunk too short (" + std::to_string(chunk.size()) + " bytes, at least 16)");
    Format f;
    f.code = U16(chunk, 0);
    f.channels = static_cast<int>(U16(chunk, 2));
    // Kept unsigned until the range check has passed; a huge value turned into int first could
    // come out negative.
    const uint32_t rate = U32(chunk, 4);
    f.blockAlign = static_cast<int>(U16(chunk, 12));
    f.bits = static_cast<int>(U16(chunk, 14));
    if (f.code == kExtensible) {
        // The real format code opens the sub-format identifier.
        if (chunk.size() < 40)
            return Fail("extensible 'fmt ' chunk too short (" + std::to_string(chunk.size()) +
                        " bytes, at least 40)");
        f.code = U16(chunk, 24);
    }
    if (f.code == kPcm) {
        if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
            return Fail("unsupported " + std::to_string(f.bits) + "-bit PCM samples (8, 16, 24 or 32)");
    } else if (f.code == kFloat) {
        if (f.bits != 32)
            return Fail("unsupported " + std::to_string(f.bits) + "-bit float samples (32 only)");
    } else {
        return Fail("unsupported sample format code " + std::to_string(f.code) + " (PCM or float only)");
    }
    if (f.channels < 1 || f.channels > WavLimits::kMaxChannels)
        return Fail("unsupported channel count " + std::to_string(f.channels) + " (1 or 2)");
    if (rate < static_cast<uint32_t>(WavLimits::kMinSampleRate) ||
        rate > static_cast<uint32_t>(WavLimits::kMaxSampleRate))
        return Fail("sample rate " + std::to_string(rate) + " Hz out of range (" +
                    std::to_string(WavLimits::kMinSampleRate) + " to " +
                    std::to_string(WavLimits::kMaxSampleRate) + ")");
    f.sampleRate = static_cast<int>(rate);
    // 16-bit stereo needs 2 * 16 / 8 = 4. This also rules out zero, by which ParseWav would
    // otherwise take a remainder.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fail("block align " + std::to_string(f.blockAlign) + " does not match " +
                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

float Decode(Bytes b, size_t at, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes about
            // 0.992.
            return (static_cast<float>(b[at]) - 128.0f) / 128.0f;
        case 16:
            // The int16_t cast brings back the sign: 0x8000 is -32768 and becomes -1.
            return static_cast<float>(static_cast<int16_t>(U16(b, at))) / 32768.0f;
        case 24: {
            // Shifted to the top of 32 bits so that the sign comes along.
            const auto v = static_cast<int32_t>(U16(b, at) << 8 | static_cast<uint32_t>(b[at + 2]) << 24);
            return static_cast<float>(v >> 8) / 8388608.0f;  // an arithmetic shift in C++20
        }
        default:
            break;
    }
    const uint32_t raw = U32(b, at);
    if (f.code == kPcm)
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(raw)) / 2147483648.0);
    float v = 0;
    std::memcpy(&v, &raw, sizeof v);
    // NaN and infinities become silence; finite values outside the range are held at its ends.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

Result<PcmSamples> ParseWav(Bytes bytes) {
    const size_t size = bytes.size();
    if (size < 12) return Fail("too short for a RIFF header (" + std::to_string(size) + " bytes)");
    if (!IsTag(bytes, 0, "RIFF")) return Fail("not a RIFF file");
    if (!IsTag(bytes, 8, "WAVE")) return Fail("a RIFF file but not a WAVE file");
    const uint32_t riffSize = U32(bytes, 4);
    // The RIFF size leaves out the first 8 bytes but includes the 4 of "WAVE", hence the minimum.
    // Bytes after the stated size are tolerated and not read.
    if (riffSize < 4 || riffSize > size - 8)
        return Fail("RIFF size " + std::to_string(riffSize) + " does not fit the file's " +
                    std::to_string(size) + " bytes");
    const size_t end = size_t{8} + riffSize;

    std::optional<Format> format;
    std::optional<Bytes> data;
    // Fewer than 8 bytes left cannot hold a chunk header, so they end the walk without a failure.
    for (size_t at = 12; at + 8 <= end && !data;) {
        const size_t body = at + 8, length = U32(bytes, at + 4);
        // Compared by subtraction because body + length could wrap where size_t has 32 bits; the
        // loop condition keeps body within end.
        if (length > end - body)
            return Fail("chunk " + ChunkName(bytes, at) + " of " + std::to_string(length) +
                        " bytes runs past the end of the file");
        const Bytes chunk = bytes.subspan(body, length);
        if (IsTag(bytes, at, "fmt ")) {
            if (format) return Fail("two 'fmt ' chunks");
            Result<Format> read = ReadFormat(chunk);
            if (!read) return std::move(read).TakeFailure();
            format = read.Value();
        } else if (IsTag(bytes, at, "data")) {
            if (!format) return Fail("the 'data' chunk comes before the 'fmt ' chunk");
            data = chunk;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 after the
        // body. Unknown chunks are stepped over this way too.
        at = body + length + (length & 1);  // chunks are padded to even sizes
    }
    if (!format) return Fail("no 'fmt ' chunk");
    if (!data) return Fail("no 'data' chunk");

    const auto frameBytes = static_cast<size_t>(format->blockAlign);
    // An empty 'data' chunk passes and gives a clip of no samples.
    if (data->size() % frameBytes != 0)
        return Fail("data size " + std::to_string(data->size()) + " is not a whole number of " +
                    std::to_string(frameBytes) + "-byte frames");
    PcmSamples pcm;
    pcm.channels = format->channels;
    pcm.sampleRate = format->sampleRate;
    const size_t sampleBytes = static_cast<size_t>(format->bits / 8);
    // Counts single samples, not frames: 400 bytes of 16-bit stereo make 200 samples, or 100
    // frames.
    pcm.samples.resize(data->size() / sampleBytes);
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = Decode(*data, i * sampleBytes, *format);
    return pcm;
}

Result<PcmSamples> ReadWavFile(const std::string& path) {
    // Opened at the end so that tellg gives the size; the read must seek back to the start first.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Fail(path + ": cannot open the file");
    const std::streamoff size = in.tellg();
    if (size < 0) return Fail(path + ": cannot read the file");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<size_t>(size) > WavLimits::kMaxFileBytes)
        return Fail(path + ": " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(WavLimits::kMaxFileBytes >> 20) + " MiB a sound may have");
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Fail(path + ": cannot read the file");
    Result<PcmSamples> pcm = ParseWav(bytes);
    if (!pcm) return Fail(path + ": " + pcm.Error());
    return pcm;
}

}  // namespace engine
