/*
 * Gives a sound asset its samples, set directly or read from the WAV file its data names. Both
 * ways end in SetSamples, so channel count, rate, samples and length change together.
 */
#include "engine/audio/audio_clip.h"

#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/assert.h"
#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void AudioClip::Describe(RecordBuilder<AudioClip>& r) {
    r.Name("AudioClip");
    r.Field("file", &AudioClip::file);
    r.Field("length", &AudioClip::length);
}
ENGINE_REGISTER_ASSET(AudioClip);

void AudioClip::SetSamples(int channels, int sampleRate, std::vector<float> samples) {
    ENGINE_ASSERT(channels >= 1 && channels <= 2, "AudioClip::SetSamples: one or two channels");
    ENGINE_ASSERT(sampleRate > 0, "AudioClip::SetSamples: the sample rate must be positive");
    ENGINE_ASSERT(samples.size() % static_cast<size_t>(channels) == 0,
                  "AudioClip::SetSamples: a whole number of frames");
    m_channels = channels;
    m_sampleRate = sampleRate;
    m_samples = std::move(samples);
    // Frames() divides by m_channels, so the members are stored first. 88200 floats in two
    // channels are 44100 frames, which at 44100 Hz last 1 second.
    length = static_cast<float>(static_cast<double>(Frames()) / sampleRate);
}

std::string AudioClip::ReadFiles(const std::string& assetsFolder) {
    if (file.empty()) return {};
    // Checked before the path is built, because joining an absolute name with operator/ would
    // discard the assets folder.
    if (!AssetDatabase::IsSafeName(file)) return "field 'file': '" + file + "' leaves the assets folder";
    Result<PcmSamples> pcm = ReadWavFile((std::filesystem::path(assetsFolder) / file).string());
    if (!pcm) return "field 'file': " + pcm.Error();
    PcmSamples& p = pcm.Value();
    SetSamples(p.channels, p.sampleRate, std::move(p.samples));
    return {};
}

}  // namespace engine
