/*
 * Checks the playing state, clock and one-shots of audio sources, and the named parameters of
 * mixers. The clips have a length but no samples, so the tests look at what a source reports about
 * itself and not at rendered sound. Source() sets up a speaker, the test calls Play, PlayOnce or
 * Pause on it, and Simulate() moves time on in steps of 0.01 seconds before the state is read.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "support/fixture.h"

namespace {

using namespace engine;

class AudioTest : public testing_support::RuntimeTest {
protected:
    AudioClip& Clip(std::string name, float length) {
        auto& c = runtime.Assets().Add<AudioClip>(std::move(name));
        c.length = length;
        return c;
    }
    AudioSource& Source(AudioClip* clip, bool playOnCreation = false) {
        SceneObject& o = Create("Speaker");
        // The object stays inactive until the source is filled in. Otherwise the source would
        // first be enabled with its default fields, and playOnCreation would be set too late to
        // count.
        o.SetActive(false);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = clip;
        s.playOnCreation = playOnCreation;
        o.SetActive(true);
        return s;
    }
};

// A clip of 2 seconds lasts 2 / |pitch|: a pitch of -0.5 gives 4 seconds, and the sign does not
// matter.
TEST_F(AudioTest, PlaysForClipLengthOverAbsolutePitch) {
    struct Case {
        float pitch;
        float timeScale;
        float expectedSeconds;
    };
    // Audio runs on the unscaled clock: the time scale does not stretch it.
    for (const Case k :
         {Case{1, 1, 2}, Case{2, 1, 1}, Case{-0.5f, 1, 4}, Case{1, 0, 2}, Case{0.5f, 0.5f, 4}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << k.pitch << " time scale " << k.timeScale);
        runtime.GetTime().timeScale = k.timeScale;
        AudioSource& s = Source(&Clip("shot", 2));
        s.pitch = k.pitch;
        s.Play();
        // Stops 0.05 seconds short of the end and then goes 0.05 past it, which leaves room for
        // step rounding. At pitch 2 the checks fall at 0.95 and 1.05 seconds.
        Simulate(k.expectedSeconds - 0.05f, 0.01f);
        EXPECT_TRUE(s.IsPlaying());
        Simulate(0.1f, 0.01f);
        EXPECT_FALSE(s.IsPlaying());
    }
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsTime) {
    AudioSource& s = Source(&Clip("rocket", 1));
    s.loop = true;
    s.Play();
    Simulate(2.5f, 0.01f);
    EXPECT_TRUE(s.IsPlaying());
    // 2.5 seconds of a 1 second clip are two full rounds and a half, and the tolerance is two
    // steps.
    EXPECT_NEAR(s.Time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, OneShotPlaysBesideTheClipWithoutReplacingIt) {
    AudioClip &music = Clip("music", 10), &bang = Clip("bang", 0.5f);
    AudioSource& s = Source(&music);
    s.volume = 0.8f;
    s.PlayOnce(&bang, 0.5f);
    EXPECT_EQ(s.clip, Ref<AudioClip>(&music));
    EXPECT_TRUE(s.IsPlaying()) << "a one-shot alone counts as playing";
    // The source's volume times the one-shot's: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(s.LastOneShotVolume(), 0.4f);
    Simulate(0.6f, 0.01f);
    EXPECT_FALSE(s.IsPlaying());

    s.Play();
    s.PlayOnce(&bang);
    Simulate(0.6f, 0.01f);
    EXPECT_EQ(s.OneShotCount(), 0);
    EXPECT_TRUE(s.IsPlaying()) << "the clip keeps playing after the one-shot ended";
    EXPECT_NEAR(s.Time(), 0.6f, 0.02f);
}

TEST_F(AudioTest, PlayOnCreationOnlyWhenFirstEnabled) {
    AudioSource& s = Source(&Clip("hum", 1), true);
    EXPECT_TRUE(s.IsPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
    // Disabling has stopped the sound, and enabling again is no second creation, so nothing
    // restarts.
    s.SetEnabled(true);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, PauseHoldsTheClock) {
    AudioSource& s = Source(&Clip("hum", 1));
    s.Play();
    Simulate(0.3f, 0.01f);
    s.Pause();
    // Longer than the whole clip, so a clock that ran on during the pause would have ended it.
    Simulate(2, 0.01f);
    EXPECT_FALSE(s.IsPlaying());
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.3f, 0.02f);
}

TEST_F(AudioTest, MissingClipsPlayNothing) {
    AudioSource& s = Source(nullptr);
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    s.PlayOnce(nullptr);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(log.Count("AudioSource on 'Speaker': PlayOnce was given no clip"), 1);
}

TEST_F(AudioTest, MixerParametersReadBackAndUnknownNamesAnswerFalse) {
    auto& mixer = runtime.Assets().Add<AudioMixer>("Master");
    for (const char* name : {"MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume"})
        mixer.Expose(name, 0);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -20));
    float v = 1;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, -80);
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", v));
    EXPECT_FLOAT_EQ(v, 0);

    v = 7;
    // Parameter names are case-sensitive: only 'MasterVolume' was exposed.
    EXPECT_FALSE(mixer.SetFloat("masterVolume", 3));
    EXPECT_FALSE(mixer.GetFloat("Missing", v));
    EXPECT_FLOAT_EQ(v, 7) << "a failed read leaves the output alone";
    EXPECT_EQ(log.Count("AudioMixer 'Master' has no exposed parameter named 'masterVolume'"), 1);

    // The link goes both ways: the mixer finds the group by name and the group points back.
    // Exposing VoiceVolume has not created a group called Voice.
    MixerGroup& sfx = mixer.AddGroup(runtime.Assets(), "SFX");
    EXPECT_EQ(mixer.FindGroup("SFX"), &sfx);
    EXPECT_EQ(sfx.mixer.Get(), &mixer);
    EXPECT_EQ(mixer.FindGroup("Voice"), nullptr);
}

}  // namespace
