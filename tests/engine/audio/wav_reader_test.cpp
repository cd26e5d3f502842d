/*
 * Builds WAVE files in memory and checks what ParseWav makes of them: samples as floats from -1 to
 * 1, or an error text saying why the file is refused. The tables pair a file with its expected
 * outcome, and a loop runs the entries one at a time. The last test goes through ReadWavFile
 * instead, with files on disk, and expects the reason with the path in front of it.
 */
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/project_dir.h"
#include "wav_bytes.h"

namespace {

using namespace audio_test;
using engine::ParseWav;

// Integer samples are divided by the size of the most negative value, so 16-bit 16384 gives 16384
// / 32768 = 0.5 and -32768 gives exactly -1, while the positive end stays just under 1. 8-bit
// samples are unsigned with their middle at 128, so 0xFF gives (255 - 128) / 128 = 127 / 128.
TEST(WavReader, DecodesEverySampleFormatToTheUnitRange) {
    // The length 3 is passed because the first byte is zero, and a plain C string would end there.
    const std::string pcm8 = std::string("\x00\x80\xFF", 3) + '\0';  // three samples and the pad byte
    float nan = std::numeric_limits<float>::quiet_NaN(), values[] = {0.25f, nan, 2.0f};
    std::string floats;
    for (const float v : values) floats += std::string(reinterpret_cast<const char*>(&v), 4);
    struct Case {
        const char* what;
        std::string file;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"8-bit",
         Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + "data" + Le(3, 4) + pcm8),
         {-1.0f, 0.0f, 127.0f / 128}},
        {"16-bit", Wav16({-32768, 0, 16384}), {-1.0f, 0.0f, 0.5f}},
        {"24-bit",
         Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 24})) + Chunk("data", Le(0x800000, 3) + Le(0x400000, 3))),
         {-1.0f, 0.5f}},
        {"32-bit",
         Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 32})) + Chunk("data", Le(0x80000000u, 4) + Le(1u << 30, 4))),
         {-1.0f, 0.5f}},
        {"float, NaN silenced and overs held",
         Riff(Chunk("fmt ", FmtBody({3, 1, 8000, 32})) + Chunk("data", floats)),
         {0.25f, 0.0f, 1.0f}},
        {"extensible float",
         Riff(Chunk("fmt ", ExtensibleFmtBody({3, 1, 8000, 32})) + Chunk("data", floats)),
         {0.25f, 0.0f, 1.0f}},
        {"odd chunk before the data, padded",
         Riff(Chunk("fmt ", FmtBody({})) + Chunk("LIST", "abc") + Chunk("data", Le(16384, 2))),
         {0.5f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto pcm = ParseWav(Bytes(k.file));
        ASSERT_TRUE(pcm) << pcm.Error();
        EXPECT_EQ(pcm.Value().channels, 1);
        EXPECT_EQ(pcm.Value().sampleRate, 8000);
        ASSERT_EQ(pcm.Value().samples.size(), k.expected.size());
        for (size_t i = 0; i < k.expected.size(); ++i)
            EXPECT_NEAR(pcm.Value().samples[i], k.expected[i], 1e-6f);
    }

    // Six interleaved values over two channels make three frames, so Frames counts left and right
    // pairs here and not single samples.
    const auto stereo = ParseWav(Bytes(Wav16({100, -100, 200, -200, 300, -300}, 2, 44100)));
    ASSERT_TRUE(stereo) << stereo.Error();
    EXPECT_EQ(stereo.Value().channels, 2);
    EXPECT_EQ(stereo.Value().sampleRate, 44100);
    EXPECT_EQ(stereo.Value().Frames(), 3u);
}

TEST(WavReader, BrokenAndUnsupportedFilesAreRefusedSayingWhy) {
    const std::string fmt = Chunk("fmt ", FmtBody({}));
    const std::string data = Chunk("data", Le(1, 2) + Le(2, 2));
    struct Case {
        std::string file;
        const char* error;
    };
    // The RIFF size counts what follows its own eight bytes. With fmt at 8 + 16 bytes, data at 8 +
    // 4 and a 12-byte header the file has 48, so 40 would fit and 41 does not. The chunk size
    // 0xFFFFFFF0 tests the bounds sum: its body would start at byte 44, and a 32-bit addition
    // would wrap to 28 and seem to lie inside the file.
    const Case cases[] = {
        {"RIFF", "too short for a RIFF header (4 bytes)"},
        {"RIFX" + Le(4, 4) + "WAVE", "not a RIFF file"},
        {"RIFF" + Le(4, 4) + "AVI ", "a RIFF file but not a WAVE file"},
        {Riff(fmt + data, 1), "RIFF size 41 does not fit the file's 48 bytes"},
        {Riff(fmt + "data" + Le(1000, 4) + "ab"), "chunk 'data' of 1000 bytes runs past the end of the file"},
        {Riff(fmt + std::string("\x01\x02\x03\x04", 4) + Le(0xFFFFFFF0u, 4)),
         "chunk 0x01020304 of 4294967280 bytes runs past the end of the file"},
        {Riff(data), "the 'data' chunk comes before the 'fmt ' chunk"},
        {Riff(Chunk("LIST", "x") + data), "the 'data' chunk comes before the 'fmt ' chunk"},
        {Riff(fmt), "no 'data' chunk"},
        {Riff(Chunk("LIST", "")), "no 'fmt ' chunk"},
        {Riff(fmt + fmt + data), "two 'fmt ' chunks"},
        {Riff(Chunk("fmt ", FmtBody({}).substr(0, 14)) + data),
         "'fmt ' chunk too short (14 bytes, at least 16)"},
        {Riff(Chunk("fmt ", FmtBody({0xFFFE, 1, 8000, 16})) + data),
         "extensible 'fmt ' chunk too short (16 bytes, at least 40)"},
        {Riff(Chunk("fmt ", FmtBody({2, 1, 8000, 4})) + data),
         "unsupported sample format code 2 (PCM or float only)"},
        {Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 12, 2})) + data),
         "unsupported 12-bit PCM samples (8, 16, 24 or 32)"},
        {Riff(Chunk("fmt ", FmtBody({3, 1, 8000, 64})) + data), "unsupported 64-bit float samples (32 only)"},
        {Riff(Chunk("fmt ", FmtBody({1, 0, 8000, 16})) + data), "unsupported channel count 0 (1 or 2)"},
        {Riff(Chunk("fmt ", FmtBody({1, 6, 8000, 16})) + data), "unsupported channel count 6 (1 or 2)"},
        {Riff(Chunk("fmt ", FmtBody({1, 1, 0, 16})) + data),
         "sample rate 0 Hz out of range (1000 to 192000)"},
        {Riff(Chunk("fmt ", FmtBody({1, 1, 400000, 16})) + data), "sample rate 400000 Hz out of range"},
        {Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 16, 4})) + data),
         "block align 4 does not match 1 channels of 16 bits"},
        {Riff(fmt + Chunk("data", "abc")), "data size 3 is not a whole number of 2-byte frames"},
    };
    for (const Case& k : cases) {
        const auto pcm = ParseWav(Bytes(k.file));
        ASSERT_FALSE(pcm) << k.error;
        // Looks for a part of the message, so an entry may leave out the tail, as the 400000 Hz
        // one does with the allowed range.
        EXPECT_NE(pcm.Error().find(k.error), std::string::npos) << pcm.Error();
    }
    // Every cut-off piece of a good file is refused, even with its RIFF size
    // made to fit, and none is read past its end.
    const std::string good = Riff(fmt + Chunk("LIST", "abc") + data);
    // Stops one byte short of the whole file, since that one is valid.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string cut = good.substr(0, n);
        // The size field is complete only from eight bytes on. Set to n - 8, it makes a 20-byte
        // piece claim 12, which fits, so the refusal has to come from the chunk checks.
        if (n >= 8) cut.replace(4, 4, Le(static_cast<uint32_t>(n - 8), 4));
        EXPECT_FALSE(ParseWav(Bytes(cut))) << n << " bytes";
    }
}

TEST(WavReader, FilesAreReadWholeAndFailuresNameThePath) {
    testing_support::ProjectDir dir("wav_reader");
    dir.Write("beep.wav", Wav16({16384, -16384}));
    // At 23 bytes this is longer than the 12-byte RIFX file above, so it fails on its first
    // letters and not on its length.
    dir.Write("text.wav", "this is no sound at all");
    const auto beep = engine::ReadWavFile(dir.Path() + "/beep.wav");
    ASSERT_TRUE(beep) << beep.Error();
    EXPECT_EQ(beep.Value().samples, (std::vector<float>{0.5f, -0.5f}));
    struct Case {
        const char* file;
        const char* error;
    };
    for (const Case k :
         {Case{"missing.wav", ": cannot open the file"}, Case{"text.wav", ": not a RIFF file"}}) {
        const auto pcm = engine::ReadWavFile(dir.Path() + "/" + k.file);
        ASSERT_FALSE(pcm);
        EXPECT_EQ(pcm.Error(), dir.Path() + "/" + k.file + k.error);
    }
}

}  // namespace
