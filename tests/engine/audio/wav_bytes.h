// Builds WAV files byte by byte for the reader's tests, including broken ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace audio_test {

inline std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A chunk with its id, size and body, padded to an even size.
inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + Le(static_cast<uint32_t>(body.size()), 4) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

struct Format {
    uint32_t code = 1;
    uint32_t channels = 1;
    uint32_t rate = 8000;
    uint32_t bits = 16;
    int blockAlign = -1;  // -1: what channels and bits make
};

inline std::string FmtBody(const Format& f) {
    const uint32_t align = f.blockAlign >= 0 ? static_cast<uint32_t>(f.blockAlign) : f.channels * f.bits / 8;
    return Le(f.code, 2) + Le(f.channels, 2) + Le(f.rate, 4) + Le(f.rate * align, 4) + Le(align, 2) +
           Le(f.bits, 2);
}

// The extensible form of a format: the real code sits in the sub-format.
inline std::string ExtensibleFmtBody(Format f) {
    const uint32_t code = f.code;
    f.code = 0xFFFE;
    return FmtBody(f) + Le(22, 2) + Le(f.bits, 2) + Le(0, 4) + Le(code, 2) + std::string(14, '\x01');
}

// A RIFF/WAVE file of these chunks; `sizeError` bytes are added to the RIFF size.
inline std::string Riff(const std::string& chunks, int sizeError = 0) {
    return "RIFF" + Le(static_cast<uint32_t>(static_cast<int>(chunks.size()) + 4 + sizeError), 4) + "WAVE" +
           chunks;
}

inline std::string Wav16(const std::vector<int16_t>& samples, uint32_t channels = 1, uint32_t rate = 8000) {
    std::string data;
    for (const int16_t s : samples) data += Le(static_cast<uint16_t>(s), 2);
    return Riff(Chunk("fmt ", FmtBody({1, channels, rate, 16})) + Chunk("data", data));
}

inline std::span<const unsigned char> Bytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace audio_test
