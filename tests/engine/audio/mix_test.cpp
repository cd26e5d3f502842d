// What the sound output makes of the sources: read straight from its
// rendered frames, at an output rate of 1000 frames a second so that clip
// frames and output frames line up.
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "support/fixture.h"

namespace {

using namespace engine;

// At this rate one frame is one millisecond, and a clip with the same rate advances one frame per
// output frame at pitch 1.
constexpr int kRate = 1000;

struct Frame {
    float left, right;
};

// Builds clips with known samples, plays them and renders blocks by hand, so that each expected
// value can be worked out from a frame number. No time passes between blocks unless a test calls
// Step(); the playback position moves on by rendering.
class MixTest : public testing_support::RuntimeTest {
protected:
    // A mono clip of `frames` frames at `rate`; value(i) gives frame i.
    template <class F>
    AudioClip& Clip(int frames, F value, int rate = kRate) {
        // Samples are computed by frame number, so a clip can be a level, a ramp or another shape.
        std::vector<float> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = value(i);
        // The counter keeps the names apart when a test makes several clips.
        auto& c = runtime.Assets().Add<AudioClip>("clip" + std::to_string(++m_clips));
        c.SetSamples(1, rate, std::move(samples));
        return c;
    }
    AudioClip& Constant(float value, int frames = 1000) {
        return Clip(frames, [value](int) { return value; });
    }
    // A ramp from 0 up by 1/frames a frame: a sample's value tells where in the clip it was read.
    AudioClip& Ramp(int frames, int rate = kRate) {
        // Both numbers are cast before dividing, as integer division would give 0 throughout. In a
        // ramp of 1000 frames, frame 100 holds 0.1.
        return Clip(
            frames, [frames](int i) { return static_cast<float>(i) / static_cast<float>(frames); }, rate);
    }
    // Starts playing at once and loops by default, so short clips last through any number of
    // blocks. Fields a test sets afterwards still apply from the first rendered frame.
    AudioSource& Source(AudioClip* clip, Vec3 position = Vec3(0), bool looping = true) {
        SceneObject& o = Create("Speaker");
        o.GetTransform().SetPosition(position);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = looping;
        s.Play();
        return s;
    }
    // The MainCamera tag is what makes this camera the listener for positioned sounds. At yaw 0 it
    // looks along +z with +x on its right.
    Camera& Ears(Vec3 position, float yawDegrees = 0) {
        SceneObject& o = Create("Ears");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles({0, yawDegrees, 0});
        return o.AddComponent<Camera>();
    }
    std::vector<Frame> Render(int frames) {
        // Filled with 99, far outside the output's range, so that samples Render() left alone or
        // merely added to would show up. The buffer alternates left and right.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
        output.Render(out);
        std::vector<Frame> f(static_cast<size_t>(frames));
        for (size_t i = 0; i < f.size(); ++i) f[i] = {out[2 * i], out[2 * i + 1]};
        return f;
    }
    // What is heard once gain changes have ramped in: the last frame of a block.
    Frame Heard() { return Render(32).back(); }

    // Added while the fixture is built, so the service is there before a test creates its first
    // source.
    AudioOutput& output = runtime.AddService<AudioOutput>(runtime, kRate);

private:
    int m_clips = 0;
};

TEST_F(MixTest, APlayingSourceSoundsAndPausingOrStoppingSilencesIt) {
    EXPECT_EQ(Render(4)[0].left, 0.0f) << "nothing playing renders silence over what was in the buffer";
    AudioSource& s = Source(&Ramp(1000), Vec3(0), false);
    // Reads frames 0 to 99 of the ramp, so the last one is 99 / 1000.
    const auto first = Render(100);
    EXPECT_NEAR(first[99].left, 0.099f, 1e-4f);
    EXPECT_EQ(first[99].left, first[99].right) << "a flat mono source sounds the same on both sides";

    s.Pause();
    // Pausing cuts the sound from the first frame of the next block, whereas muting, further down,
    // fades across a block.
    for (const Frame& f : Render(100)) ASSERT_EQ(f.left + f.right, 0.0f);
    s.UnPause();
    EXPECT_NEAR(Render(1)[0].left, 0.100f, 1e-4f) << "a paused source goes on where it stopped";

    s.Stop();
    for (const Frame& f : Render(50)) ASSERT_EQ(f.left + f.right, 0.0f);
    s.Play();
    EXPECT_NEAR(Render(1)[0].left, 0.0f, 1e-4f) << "Play starts from the beginning";

    s.mute = true;
    EXPECT_EQ(Heard().left, 0.0f) << "muting fades out within a block";
    for (const Frame& f : Render(10)) ASSERT_EQ(f.left, 0.0f);
    s.mute = false;
    // After Play, 1 frame was rendered, then 32 while fading out, 10 muted and 32 fading in. That
    // makes 75 frames, the last being frame 74 of the ramp.
    EXPECT_NEAR(Heard().left, 0.074f, 1e-4f) << "a muted source's sound went on meanwhile";
}

// The position advances by |pitch| * clip rate / output rate per output frame: pitch 1.5 on a clip
// of 2000 Hz gives 3. A pitch of -2 still reads forwards from the start, at double speed.
TEST_F(MixTest, PitchAndTheClipsOwnRateSetThePlaybackRate) {
    struct Case {
        float pitch;
        int clipRate;
        float framesPerFrame;
    };
    for (const Case k : {Case{1, kRate, 1}, Case{2, kRate, 2}, Case{0.5f, kRate, 0.5f}, Case{-2, kRate, 2},
                         Case{1, kRate / 2, 0.5f}, Case{1.5f, 2 * kRate, 3}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << k.pitch << ", clip at " << k.clipRate << " Hz");
        AudioSource& s = Source(&Ramp(1000, k.clipRate), Vec3(0), false);
        s.pitch = k.pitch;
        const auto f = Render(1000);
        // The ramp read at the playback position; interpolated between frames.
        EXPECT_NEAR(f[100].left, 100 * k.framesPerFrame / 1000, 1e-4f);
        // The first output frame past the clip's end: 500 at 2 clip frames per output frame, and
        // 334 at 3, where 1000 / 3 is rounded up.
        const int end = static_cast<int>(std::ceil(1000 / k.framesPerFrame));
        // Slower cases do not reach the end within the 1000 frames rendered, so there is nothing
        // to check.
        if (end < 1000) {
            EXPECT_NEAR(f[static_cast<size_t>(end) - 2].left, (end - 2) * k.framesPerFrame / 1000, 2e-3f);
            EXPECT_EQ(f[static_cast<size_t>(end)].left, 0.0f) << "a non-looping clip stops at its end";
        }
        // Keeps this case's source out of the next one's sum.
        s.GetObject().SetActive(false);
    }
}

TEST_F(MixTest, ALoopingClipWrapsRoundAndAOnceClipEnds) {
    AudioSource& looping = Source(&Ramp(100));
    auto f = Render(250);
    EXPECT_NEAR(f[99].left, 0.99f, 1e-4f);
    EXPECT_NEAR(f[100].left, 0.0f, 1e-4f);
    // Frame 249 is in the third round, at clip frame 49. The single frame rendered next must then
    // be clip frame 50.
    EXPECT_NEAR(f[249].left, 0.49f, 1e-4f);
    EXPECT_NEAR(Render(1)[0].left, 0.50f, 1e-4f) << "blocks join where the last one ended";

    // Clip frames 0 to 50 of this round have been heard, so the block starts at 51. Its frame 48
    // is clip frame 99, the last one before silence.
    looping.loop = false;
    f = Render(100);
    EXPECT_NEAR(f[48].left, 0.99f, 1e-4f);
    for (size_t i = 50; i < f.size(); ++i) ASSERT_EQ(f[i].left, 0.0f) << i;
}

TEST_F(MixTest, OneShotsMixBesideTheClipAtTheirVolumeAndEndOnTheirOwn) {
    AudioSource& s = Source(&Constant(0.25f));
    s.volume = 0.8f;
    s.PlayOnce(&Constant(0.5f, 50), 0.5f);
    s.PlayOnce(&Constant(0.5f, 20), 1.0f);
    const auto f = Render(100);
    // Each one-shot has its own volume, and the source's volume scales the sum: 0.8 * (0.25 + 0.5
    // * 0.5 + 0.5 * 1) = 0.8. That value holds by frame 10, so a source's first block does not
    // ramp up to its volume.
    EXPECT_NEAR(f[10].left, 0.8f * (0.25f + 0.25f + 0.5f), 1e-5f) << "the clip and both one-shots";
    EXPECT_NEAR(f[30].left, 0.8f * (0.25f + 0.25f), 1e-5f) << "the shorter one-shot has ended";
    EXPECT_NEAR(f[60].left, 0.8f * 0.25f, 1e-5f) << "the clip goes on alone";
    EXPECT_EQ(s.clip->Frames(), 1000u) << "one-shots do not replace the clip";

    // Loud sources together stay within the output's range.
    Source(&Constant(0.9f));
    Source(&Constant(0.9f));
    // The first source still gives 0.8 * 0.25 = 0.2, so the sum is 0.2 + 0.9 + 0.9 = 2.0, which is
    // limited to exactly 1.
    const Frame loud = Heard();
    EXPECT_EQ(loud.left, 1.0f);
    EXPECT_EQ(loud.right, 1.0f);
}

TEST_F(MixTest, SpatialSoundsFallOffWithDistanceAndPanByTheSideOfTheMainCamera) {
    struct Case {
        const char* what;
        Vec3 at;
        float cameraYaw, blend;
        Frame expected;  // of a constant 0.5
    };
    // Beyond the minimum distance, 1 by default, the level falls as minimum / distance: 0.5 / 5 =
    // 0.1. The side facing away loses the sine of the angle from straight ahead, so at 45 degrees
    // the left keeps 1 - 0.707 of the level and at 90 degrees nothing. The blend mixes flat and
    // positioned sound: half of 0.5 on both sides, plus half of 0.1 on the right.
    const Case cases[] = {
        {"right of the camera", {5, 0, 0}, 0, 1, {0, 0.1f}},
        {"left of the camera", {-5, 0, 0}, 0, 1, {0.1f, 0}},
        {"ahead: both sides", {0, 0, 4}, 0, 1, {0.125f, 0.125f}},
        {"behind: both sides", {0, 0, -4}, 0, 1, {0.125f, 0.125f}},
        {"within the minimum distance: full volume", {0, 0, 0.5f}, 0, 1, {0.5f, 0.5f}},
        {"ahead-right, at 45 degrees",
         {3, 0, 3},
         0,
         1,
         {0.5f / std::sqrt(18.0f) * (1 - std::sqrt(0.5f)), 0.5f / std::sqrt(18.0f)}},
        {"camera turned right: +x is ahead", {5, 0, 0}, 90, 1, {0.1f, 0.1f}},
        {"camera turned right: -z is on its right", {0, 0, -5}, 90, 1, {0, 0.1f}},
        {"half positioned", {5, 0, 0}, 0, 0.5f, {0.25f, 0.25f + 0.05f}},
        {"flat: the place does not matter", {5, 0, 0}, 0, 0, {0.5f, 0.5f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Camera& ears = Ears({0, 0, 0}, k.cameraYaw);
        AudioSource& s = Source(&Constant(0.5f), k.at);
        s.spatialBlend = k.blend;
        // The last frame of the block is read, so the result does not depend on any ramp.
        const Frame f = Heard();
        EXPECT_NEAR(f.left, k.expected.left, 1e-4f);
        EXPECT_NEAR(f.right, k.expected.right, 1e-4f);
        // Both objects go before the next case, which must hear one source through one main
        // camera.
        runtime.Destroy(s.GetObject());
        runtime.Destroy(ears.GetObject());
        Step();
    }

    // Without a main camera positioned sounds are heard flat; the fall-off stops at the maximum distance.
    AudioSource& far = Source(&Constant(0.5f), {0, 0, 100});
    far.spatialBlend = 1;
    EXPECT_NEAR(Heard().left, 0.5f, 1e-5f);
    Ears({0, 0, 0});
    // The distance of 100 now counts as 10, giving 0.5 / 10 = 0.05 instead of 0.005.
    far.maxDistance = 10;
    EXPECT_NEAR(Heard().left, 0.05f, 1e-5f);
}

TEST_F(MixTest, StereoClipsKeepTheirSidesWhenFlatAndAreMixedToOneWhenPositioned) {
    auto& clip = runtime.Assets().Add<AudioClip>("stereo");
    std::vector<float> samples;
    for (int i = 0; i < 100; ++i) samples.insert(samples.end(), {0.4f, -0.2f});
    clip.SetSamples(2, kRate, samples);
    AudioSource& s = Source(&clip, {5, 0, 0});
    Frame f = Heard();
    EXPECT_NEAR(f.left, 0.4f, 1e-5f);
    EXPECT_NEAR(f.right, -0.2f, 1e-5f);
    Ears({0, 0, 0});
    s.spatialBlend = 1;
    // Equal to the source's distance, so there is no fall-off and the result shows the mixing
    // alone: (0.4 - 0.2) / 2 = 0.1, all on the right.
    s.minDistance = 5;
    f = Heard();
    EXPECT_NEAR(f.left, 0.0f, 1e-5f);
    EXPECT_NEAR(f.right, 0.1f, 1e-5f) << "the average of the two sides, on the right";
}

TEST_F(MixTest, GroupVolumesAndTheMixersExposedVolumesScaleTheirSources) {
    auto& mixer = runtime.Assets().Add<AudioMixer>("Master");
    mixer.Expose("MasterVolume", 0);
    mixer.Expose("SFXVolume", 0);
    mixer.volumeParameter = "MasterVolume";
    MixerGroup& sfx = mixer.AddGroup(runtime.Assets(), "SFX");
    sfx.volumeParameter = "SFXVolume";
    MixerGroup& music = mixer.AddGroup(runtime.Assets(), "Music");
    AudioSource& shot = Source(&Constant(0.5f));
    shot.output = &sfx;
    AudioSource& song = Source(&Constant(0.5f));
    song.output = &music;
    // All sources play the same constant, so only one is kept active at a time; otherwise their
    // levels would add up.
    song.GetObject().SetActive(false);
    AudioSource& loose = Source(&Constant(0.5f));
    loose.GetObject().SetActive(false);

    EXPECT_NEAR(Heard().left, 0.5f, 1e-5f);
    ASSERT_TRUE(mixer.SetFloat("SFXVolume", -6.0206f));
    EXPECT_NEAR(Heard().left, 0.25f, 1e-4f) << "-6 dB halves";
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", -20));
    // 0.5 from the clip, times 0.5 for the group, times 0.1 for the mixer.
    EXPECT_NEAR(Heard().left, 0.025f, 1e-5f) << "the mixer's level on top of the group's";
    ASSERT_TRUE(mixer.SetFloat("SFXVolume", -80));
    // Exactly zero, although 10^(-80/20) would still leave a factor of 0.0001: this level is
    // treated as off.
    EXPECT_EQ(Heard().left, 0.0f) << "-80 dB is silence";

    shot.GetObject().SetActive(false);
    song.GetObject().SetActive(true);
    // Deactivating the object stopped its source, so it has to be started again.
    song.Play();
    music.volume = -20;
    // The mixer is still at -20 dB and the group adds its own -20: 0.5 * 0.1 * 0.1 = 0.005.
    EXPECT_NEAR(Heard().left, 0.005f, 1e-5f) << "a group without a parameter has its own volume";
    song.GetObject().SetActive(false);
    loose.GetObject().SetActive(true);
    loose.Play();
    EXPECT_NEAR(Heard().left, 0.5f, 1e-5f) << "a source without a group is not the mixer's";
}

TEST_F(MixTest, GainChangesRampAcrossABlockInsteadOfJumping) {
    AudioSource& s = Source(&Constant(0.5f));
    // Settles the gain at 1 first, because a source's first block takes its gain without a ramp.
    Heard();
    s.volume = 0.5f;
    const auto f = Render(100);
    // The gain goes from 1 to 0.5 in 100 equal steps, so the sound drops by 0.0025 a frame. Frame
    // 0 has already taken one step, frame 49 is halfway at 0.375, and frame 99 reaches the target.
    EXPECT_NEAR(f[0].left, 0.5f - 0.25f / 100, 1e-5f);
    EXPECT_NEAR(f[49].left, 0.375f, 1e-5f);
    EXPECT_NEAR(f[99].left, 0.25f, 1e-5f);
}

TEST_F(MixTest, SourcesAreListedWhileTheyRun) {
    AudioSource& a = Source(&Constant(0.5f));
    Source(&Constant(0.5f));
    EXPECT_EQ(output.SourceCount(), 2u);
    a.SetEnabled(false);
    EXPECT_EQ(output.SourceCount(), 1u);
    // Being listed depends on being enabled, not on playing: the source stopped when it was
    // disabled and is not started again here.
    a.SetEnabled(true);
    EXPECT_EQ(output.SourceCount(), 2u);
    runtime.Destroy(a.GetObject());
    Step();
    EXPECT_EQ(output.SourceCount(), 1u);
    EXPECT_NEAR(Heard().left, 0.5f, 1e-5f) << "the destroyed source is heard no more";
}

}  // namespace
