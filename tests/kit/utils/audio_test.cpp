/*
 * Checks how long a one-shot sound's object stays and how a source is set up for effects.
 * PlayClipAtPoint hands back the transform of the new object, and the tests then look the object
 * up by name in the runtime, so its removal is seen from outside. Simulate and Step move game time
 * on, and the time scale set on the runtime must show up as pitch.
 */
#include "kit/utils/audio.h"

#include <gtest/gtest.h>

#include "support/effects_project.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;

class AudioTest : public testing_support::EffectsProjectTest {
protected:
    // Looks the object up afresh on each call, so a null answer means that none is left.
    SceneObject* OneShot() { return runtime.FindObject("Tarrow_OneShotSound"); }
};

struct OneShotCase {
    const char* clip;  // null: no clip
    float lifetime;
    float livesFor;  // seconds until the object goes; 0: at the end of the frame
};

TEST_F(AudioTest, OneShotObjectLivesForItsLifetimeOrItsClip) {
    ASSERT_EQ(loadErrors, std::vector<std::string>{});
    const OneShotCase cases[] = {
        {"thud", 0, 0.4f},  // 0 or less: the clip's length
        {"thud", -1, 0.4f}, {"thud", 1.5f, 1.5f}, {nullptr, 0, 0}, {nullptr, 0.5f, 0.5f},
    };
    for (const OneShotCase& c : cases) {
        SCOPED_TRACE(std::string(c.clip ? c.clip : "no clip") + " lifetime " + std::to_string(c.lifetime));
        AudioClip* clip = c.clip ? Asset<AudioClip>(c.clip) : nullptr;
        engine::Transform& sound = Tarrow::Utils::Audio::PlayClipAtPoint(clip, {1, 2, 3}, c.lifetime);

        // This needs the previous case's object to be gone, as the lookup goes by a name that all
        // the one-shots share.
        ASSERT_EQ(OneShot(), &sound.GetObject());
        ASSERT_TRUE(sound.Parent());
        EXPECT_EQ(sound.Parent()->GetObject().Name(), "Tarrow_LevelCache");
        auto* source = sound.GetObject().GetComponent<AudioSource>();
        if (clip) {
            EXPECT_EQ(sound.Position(), engine::Vec3(1, 2, 3));
            ASSERT_TRUE(source);
            EXPECT_EQ(source->clip.Get(), clip);
            EXPECT_TRUE(source->IsPlaying());
        } else {
            EXPECT_EQ(source, nullptr);
        }

        if (c.livesFor > 0) {
            // Samples on both sides of the expected end: for 0.4 s the object must still be there
            // after 0.35 s and be gone by 0.45 s.
            Simulate(c.livesFor - 0.05f);
            EXPECT_TRUE(OneShot()) << "gone too early";
            Simulate(0.1f);
        } else {
            Step();
        }
        EXPECT_EQ(OneShot(), nullptr) << "still there";
    }
}

TEST_F(AudioTest, ReparentedOneShotStillGoes) {
    SceneObject& holder = Create("Holder");
    engine::Transform& sound = Tarrow::Utils::Audio::PlayClipAtPoint(Asset<AudioClip>("thud"), {}, 0);
    // Taking the object out of the level cache must not cancel its removal; 0.5 s is past the
    // clip's 0.4 s.
    sound.SetParent(&holder.GetTransform());
    Simulate(0.5f);
    EXPECT_EQ(OneShot(), nullptr);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0u);
}

TEST_F(AudioTest, SetupForSfxPreparesAnEffectsSource) {
    ASSERT_EQ(loadErrors, std::vector<std::string>{});
    runtime.GetTime().timeScale = 0.5f;
    auto& source = Create("Speaker").AddComponent<AudioSource>();
    // Looping and a blend of 0 are the opposite of what the setup must leave, so a skipped
    // assignment fails the checks below.
    source.loop = true;
    source.spatialBlend = 0;
    Tarrow::Utils::Audio::SetupForSFX(source);
    EXPECT_EQ(source.output.Get(), Asset<engine::MixerGroup>("sfx"));
    EXPECT_FALSE(source.playOnCreation);
    EXPECT_FALSE(source.loop);
    EXPECT_EQ(source.spatialBlend, 1);
    EXPECT_EQ(source.pitch, 0.5f);

    // A one-shot takes the time scale of the moment it starts.
    runtime.GetTime().timeScale = 0.25f;
    engine::Transform& sound = Tarrow::Utils::Audio::PlayClipAtPoint(Asset<AudioClip>("thud"), {}, 0);
    auto* oneShot = sound.GetObject().GetComponent<AudioSource>();
    ASSERT_TRUE(oneShot);
    EXPECT_EQ(oneShot->pitch, 0.25f);
    EXPECT_EQ(oneShot->output.Get(), Asset<engine::MixerGroup>("sfx"));
    EXPECT_FALSE(oneShot->loop);
    EXPECT_EQ(oneShot->spatialBlend, 1);
}

}  // namespace
