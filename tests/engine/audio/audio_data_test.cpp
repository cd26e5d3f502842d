// Audio assets as scene data gives them: clips read from WAV files under the
// assets folder (the game's own clips included), mixers and groups whose
// levels follow exposed parameters.
#include <cmath>
#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "support/fixture.h"
#include "support/project_dir.h"
#include "wav_bytes.h"

namespace {

using namespace engine;

// Gives each test its own project directory next to the runtime, so that sounds can be written
// first and then loaded as assets.
class AudioDataTest : public testing_support::RuntimeTest {
protected:
    // Writes `assets` as the only asset file of a project without scenes and returns the load
    // errors, empty on success. WAV files that the assets name must be written before this call,
    // because loading reads them.
    std::vector<std::string> Load(const std::string& assets) {
        project.Write("project.json", R"({"scenes": []})");
        project.Write("assets/sounds.json", assets);
        return AssetDatabase(project.Path()).Load(runtime);
    }
    testing_support::ProjectDir project{"audio_data"};
};

TEST_F(AudioDataTest, AClipReadsItsFileAndTakesItsLengthFromIt) {
    // 4000 mono frames at 8000 a second last 0.5 seconds, and 8192 of a 16-bit full scale of 32768
    // reads back as 0.25.
    std::vector<int16_t> samples(4000, 8192);
    project.Write("sounds/beep.wav", audio_test::Wav16(samples, 1, 8000));
    // The length of 3 contradicts the file on purpose. 'quiet' names no file, so its length of 2
    // stands and it has no frames.
    ASSERT_EQ(Load(R"({"assets": [
        {"class": "AudioClip", "name": "beep", "fields": {"file": "sounds/beep.wav", "length": 3}},
        {"class": "AudioClip", "name": "quiet", "fields": {"length": 2}}]})"),
              std::vector<std::string>{});
    const auto* beep = runtime.Assets().Find<AudioClip>("beep");
    ASSERT_TRUE(beep);
    EXPECT_FLOAT_EQ(beep->length, 0.5f) << "the file's length wins over the data's";
    EXPECT_EQ(beep->SampleRate(), 8000);
    EXPECT_EQ(beep->Frames(), 4000u);
    EXPECT_FLOAT_EQ(beep->Samples()[0], 0.25f);
    const auto* quiet = runtime.Assets().Find<AudioClip>("quiet");
    ASSERT_TRUE(quiet);
    EXPECT_FLOAT_EQ(quiet->length, 2.0f);
    EXPECT_EQ(quiet->Frames(), 0u);
}

TEST_F(AudioDataTest, BadFilesAreRefusedNamingTheAssetTheFieldAndTheFile) {
    project.Write("sounds/text.wav", "not a sound at all");
    // A well-formed RIFF file whose format asks for 8 channels. It has no data chunk either, but
    // the channel count is what gets reported.
    project.Write("sounds/eight.wav",
                  audio_test::Riff(audio_test::Chunk("fmt ", audio_test::FmtBody({1, 8, 8000, 8}))));
    const auto errors = Load(R"({"assets": [
        {"class": "AudioClip", "name": "text", "fields": {"file": "sounds/text.wav"}},
        {"class": "AudioClip", "name": "gone", "fields": {"file": "sounds/gone.wav"}},
        {"class": "AudioClip", "name": "wide", "fields": {"file": "sounds/eight.wav"}},
        {"class": "AudioClip", "name": "out", "fields": {"file": "../outside.wav"}}]})");
    const std::string file = project.Path() + "/assets/sounds.json: asset '";
    const std::string sounds = project.Path() + "/sounds/";
    // The errors come in the order of the assets, one each, so a bad clip does not keep the later
    // ones from being examined. The path that climbs out with '..' is quoted as written and
    // refused for where it leads, not for failing to open.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  file + "text': field 'file': " + sounds + "text.wav: not a RIFF file",
                  file + "gone': field 'file': " + sounds + "gone.wav: cannot open the file",
                  file + "wide': field 'file': " + sounds + "eight.wav: unsupported channel count 8 (1 or 2)",
                  file + "out': field 'file': '../outside.wav' leaves the assets folder",
              }));
}

// Levels are in decibels and Gain() is the linear factor, 10^(dB/20), of the group's level times
// the mixer's. The groups stand before the mixer they name, so this load resolves a forward
// reference too.
TEST_F(AudioDataTest, GroupAndMixerLevelsFollowTheParametersTheyName) {
    ASSERT_EQ(Load(R"({"assets": [
        {"class": "MixerGroup", "name": "SFX", "fields": {"mixer": "Master", "volumeParameter": "SFXVolume"}},
        {"class": "MixerGroup", "name": "Music", "fields": {"mixer": "Master", "volume": -20}},
        {"class": "AudioMixer", "name": "Master", "fields": {"volumeParameter": "MasterVolume",
           "parameters": [{"name": "MasterVolume", "value": 0}, {"name": "SFXVolume", "value": -6.0206}]}}]})"),
              std::vector<std::string>{});
    auto* master = runtime.Assets().Find<AudioMixer>("Master");
    auto* sfx = runtime.Assets().Find<MixerGroup>("SFX");
    auto* music = runtime.Assets().Find<MixerGroup>("Music");
    ASSERT_TRUE(master && sfx && music);
    // -6.0206 dB from SFXVolume is a factor of 0.5, and the mixer at 0 dB leaves it unchanged.
    EXPECT_NEAR(sfx->Gain(), 0.5f, 1e-4f);
    // Music names no parameter, so its own volume of -20 dB counts: a factor of 0.1.
    EXPECT_NEAR(music->Gain(), 0.1f, 1e-6f);
    master->SetFloat("MasterVolume", -20);
    // The mixer at -20 dB brings another factor of 0.1: 0.5 * 0.1 = 0.05 here and 0.1 * 0.1 = 0.01
    // for Music. No step runs in between, so Gain() must reflect the parameter at once.
    EXPECT_NEAR(sfx->Gain(), 0.05f, 1e-5f);
    EXPECT_NEAR(music->Gain(), 0.01f, 1e-6f);
}

TEST_F(AudioDataTest, LevelParametersThatAreNotExposedAreRefused) {
    const auto errors = Load(R"({"assets": [
        {"class": "AudioMixer", "name": "Master", "fields": {"volumeParameter": "Loudness",
           "parameters": [{"name": "SFXVolume"}]}},
        {"class": "MixerGroup", "name": "Voice", "fields": {"mixer": "Master", "volumeParameter": "VoiceVolume"}},
        {"class": "MixerGroup", "name": "Loose", "fields": {"volumeParameter": "SFXVolume"}}]})");
    const std::string file = project.Path() + "/assets/sounds.json: asset '";
    // One refusal for each way a name can fail: on the mixer itself, on a group through its mixer,
    // and on a group without one. Loose is refused although Master exposes SFXVolume, because a
    // parameter is looked up only through the group's own mixer.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  file + "Master': field 'volumeParameter': no exposed parameter is named 'Loudness'",
                  file + "Voice': field 'volumeParameter': mixer 'Master' exposes no parameter 'VoiceVolume'",
                  file + "Loose': field 'volumeParameter': the group belongs to no mixer",
              }));
}

// The committed sounds: every clip of the game's assets has samples that the
// output makes audible, and the music loops without a jump at its seam. The
// project's asset files and sounds are read in place, without its scenes and
// templates, whose game and kit classes this program does not know.
TEST_F(AudioDataTest, TheGamesClipsLoadAndSound) {
    project.Write("project.json", R"({"scenes": []})");
    // The links keep the folder names because clips give their files relative to the project, as
    // in "sounds/beep.wav". The fixture's Load() must not be used here: it writes
    // assets/sounds.json, which would go through the link into the committed folder.
    for (const char* folder : {"assets", "sounds"})
        std::filesystem::create_directory_symlink(std::filesystem::path(SHOOTER_ASSETS_DIR) / folder,
                                                  std::filesystem::path(project.Path()) / folder);
    ASSERT_EQ(AssetDatabase(project.Path()).Load(runtime), std::vector<std::string>{});
    auto& output = runtime.AddService<AudioOutput>(runtime);
    std::vector<std::string> names;
    // The list mixes all asset classes, so whatever is not a clip is skipped.
    for (const auto& a : runtime.Assets().All()) {
        const auto* clip = dynamic_cast<const AudioClip*>(a.get());
        if (!clip) continue;
        names.push_back(clip->Name());
        SCOPED_TRACE(clip->Name());
        EXPECT_FALSE(clip->file.empty());
        // Has to stop the test: without frames the buffer below could be empty and its mean a
        // division by zero.
        ASSERT_GT(clip->Frames(), 0u);
        EXPECT_NEAR(clip->length, static_cast<double>(clip->Frames()) / clip->SampleRate(), 1e-6);

        SceneObject& o = Create("Speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.clip = runtime.Assets().Find<AudioClip>(clip->Name());
        s.Play();
        // Room for the whole clip at the output's own rate, two floats per frame: a clip of 0.5
        // seconds at 8000 frames a second would need 8000 floats.
        std::vector<float> out(static_cast<size_t>(output.SampleRate() * clip->length) * 2);
        output.Render(out);
        // The root of the mean square over both sides measures loudness, so a clip with one loud
        // click in long silence can still fail.
        double energy = 0;
        for (const float v : out) energy += static_cast<double>(v) * v;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(out.size())), 0.02) << "too quiet to hear";
        // Silences this speaker, so that the next clip is measured alone.
        o.SetActive(false);
    }
    // The loop above would pass with no clips at all, so these names make sure it covered at least
    // the sounds listed here.
    for (const char* used : {"Shot", "Hurt", "Burst", "Growl", "MusicLoop"})
        EXPECT_NE(std::find(names.begin(), names.end(), used), names.end()) << used;

    const AudioClip& music = *runtime.Assets().Find<AudioClip>("MusicLoop");
    // When the clip loops, its last sample is followed directly by its first, and a large step
    // between them would be heard as a click.
    const float first = music.Samples().front(), last = music.Samples().back();
    EXPECT_LT(std::abs(first - last), 0.05f);
}

}  // namespace
