/*
 * Runs a ClipPlayer on small clips and checks when they start, end, wrap and fade, what they write
 * to transforms and how wrong names are reported. Each test registers clips as assets, gives the
 * player pointers to them, calls it, advances simulated time and reads time, weight and playing
 * state by clip name. Speed is kept per clip and outlives stops and fades, so tests set it once
 * before playing.
 */
#include "engine/animation/clip_player.h"

#include "engine/math/rotation.h"
#include "support/fixture.h"

namespace {

using namespace engine;

class ClipPlayerTest : public testing_support::RuntimeTest {
protected:
    AnimationClip& Clip(std::string name, float length, WrapMode wrap = WrapMode::Default) {
        auto& c = runtime.Assets().Add<AnimationClip>(std::move(name));
        c.length = length;
        c.wrapMode = wrap;
        return c;
    }
    // Fills the clip list but leaves the default clip alone, so each test starts playback itself.
    ClipPlayer& Player(std::initializer_list<AnimationClip*> clips) {
        auto& p = Create("Body").AddComponent<ClipPlayer>();
        for (auto* c : clips) p.clips.push_back(c);
        return p;
    }
};

TEST_F(ClipPlayerTest, PlaysForLengthOverSpeedUnlessWrapped) {
    struct Case {
        WrapMode wrap;
        float speed;
        float stillPlayingAt;
        float stoppedBy;  // < 0: never stops
    };
    // A clip that ends does so after length / |speed|: 1 s at speed 2 lasts 0.5 s, at 0.5 it lasts
    // 2 s, and at -1 it still lasts 1 s. The two times of a case lie just before and just after
    // that end. Default ends like Once here.
    const Case cases[] = {
        {WrapMode::Once, 1, 0.9f, 1.05f},  {WrapMode::Default, 2, 0.45f, 0.55f},
        {WrapMode::Once, -1, 0.9f, 1.05f}, {WrapMode::Once, 0.5f, 1.9f, 2.05f},
        {WrapMode::Loop, 1, 3.0f, -1},     {WrapMode::PingPong, 1, 3.0f, -1},
        {WrapMode::HoldLast, 1, 3.0f, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << static_cast<int>(k.wrap) << " speed " << k.speed);
        runtime.Assets().Clear();
        AnimationClip& c = Clip("Fire", 1, k.wrap);
        ClipPlayer& p = Player({&c});
        ASSERT_TRUE(p.SetSpeed("Fire", k.speed));
        ASSERT_TRUE(p.Play("Fire"));
        // Steps of 0.01 s keep the rounding to whole frames well inside the 0.05 s margin around
        // the end time.
        runtime.Simulate(k.stillPlayingAt, 0.01f);
        EXPECT_TRUE(p.IsPlaying("Fire"));
        if (k.stoppedBy > 0) {
            // Runs only the remainder, so the total is stoppedBy: 0.45 s + 0.1 s = 0.55 s for
            // speed 2.
            runtime.Simulate(k.stoppedBy - k.stillPlayingAt, 0.01f);
            EXPECT_FALSE(p.IsPlaying("Fire"));
            EXPECT_FALSE(p.IsPlaying());
        }
    }
}

TEST_F(ClipPlayerTest, PlayStopsTheOthersAndRewindRestarts) {
    AnimationClip &a = Clip("Idle", 1, WrapMode::Loop), &b = Clip("Reload", 1);
    ClipPlayer& p = Player({&a, &b});
    p.Play("Idle");
    Simulate(0.5f);
    p.Play("Reload");
    // No step has run since Play: the call itself stops the other clip.
    EXPECT_FALSE(p.IsPlaying("Idle"));
    Simulate(0.5f);
    EXPECT_NEAR(p.State("Reload")->time, 0.5f, 0.02f);
    p.Rewind("Reload");
    EXPECT_FLOAT_EQ(p.State("Reload")->time, 0);
    // Without the rewind the clip would be at 0.5 + 0.9 = 1.4 s, past its length of 1 s.
    Simulate(0.9f);
    EXPECT_TRUE(p.IsPlaying("Reload")) << "a rewound clip plays its full length again";
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeEndsWithOnlyTheNewClip) {
    AnimationClip &walk = Clip("walk", 1, WrapMode::Loop), &run = Clip("run", 1, WrapMode::Loop);
    ClipPlayer& p = Player({&walk, &run});
    p.Play("walk");
    Simulate(0.2f);
    p.CrossFade("run", 0.3f);
    // Half of the 0.3 s fade, so each weight is near 0.5 and the two still add up to 1.
    Simulate(0.15f);
    EXPECT_TRUE(p.IsPlaying("walk"));
    EXPECT_TRUE(p.IsPlaying("run"));
    EXPECT_NEAR(p.State("walk")->weight + p.State("run")->weight, 1.0f, 0.02f);
    EXPECT_GT(p.State("run")->weight, 0.3f);
    // Asked again every frame, as late-frame code does: the fade is not restarted.
    for (int i = 0; i < 12; ++i) {
        // Twelve frames of 1/60 s add 0.2 s, which takes the fade to 0.35 s of its 0.3 s. If each
        // call began it anew, walk would still be playing after the loop.
        p.CrossFade("run", 0.3f);
        Step();
    }
    EXPECT_FALSE(p.IsPlaying("walk"));
    EXPECT_TRUE(p.IsPlaying("run"));
    EXPECT_FLOAT_EQ(p.State("run")->weight, 1);
    EXPECT_GT(p.State("run")->time, 0.3f) << "cross-fading to a playing clip keeps its time";
}

TEST_F(ClipPlayerTest, KeyFramesWriteTheChildsLocalPose) {
    SceneObject& root = Create("Weapon");
    SceneObject& arm = Create("Arm", &root.GetTransform());
    AnimationClip& c = Clip("Recoil", 1);
    c.tracks.push_back(
        {"Arm", true, true, {{0, Vec3(0), math::Euler(0, 0, 0)}, {1, Vec3(2, 0, 0), math::Euler(0, 90, 0)}}});
    auto& p = root.AddComponent<ClipPlayer>();
    p.clips.push_back(&c);
    p.Play("Recoil");
    // Half-way between the keys at 0 and 1 s: x runs from 0 to 2 and reads 1, the angle from 0 to
    // 90 and reads 45.
    Simulate(0.5f, 0.05f);
    EXPECT_NEAR(arm.GetTransform().LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().y, 45.0f, 0.1f);

    // Culled without an enabled renderer: the clock runs, the pose stays.
    p.culling = ClipCulling::WhenVisible;
    // If the pose were still written, x would now be 1.4, for the clip time 0.7 s.
    Simulate(0.2f, 0.05f);
    EXPECT_NEAR(arm.GetTransform().LocalPosition().x, 1.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, PlaysDefaultClipWhenFirstEnabled) {
    AnimationClip& idle = Clip("idle", 1, WrapMode::Loop);
    SceneObject& o = runtime.CreateObject("Body");
    // Inactive until the clip is set, so that the first enabling already finds it.
    o.SetActive(false);
    auto& p = o.AddComponent<ClipPlayer>();
    p.clip = &idle;
    o.SetActive(true);
    EXPECT_TRUE(p.IsPlaying("idle"));
}

TEST_F(ClipPlayerTest, UnknownClipNamesLogOnceAndDoNothing) {
    AnimationClip& a = Clip("idle", 1);
    ClipPlayer& p = Player({&a});
    EXPECT_FALSE(p.Play("jump"));
    EXPECT_FALSE(p.CrossFade("jump", 0.3f));
    EXPECT_FALSE(p.SetSpeed("jump", 2));
    EXPECT_EQ(p.State("jump"), nullptr);
    EXPECT_FALSE(p.IsPlaying("jump"));
    Step();
    // Play, CrossFade, SetSpeed, State and IsPlaying all met the unknown name, yet they share one
    // line.
    EXPECT_EQ(log.Count("ClipPlayer on 'Body' has no clip named 'jump'"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ClipPlayerTest, SpeedPerClipOutlivesStopsAndFades) {
    // The weapon view's fire and reload sequence: speed, rewind, then play or
    // cross-fade, again and again on the same two one-shot clips.
    AnimationClip &fire = Clip("Fire", 1), &reload = Clip("Reload", 2);
    ClipPlayer& p = Player({&fire, &reload});
    ASSERT_TRUE(p.SetSpeed("Fire", 4));
    ASSERT_TRUE(p.SetSpeed("Reload", 0.5f));
    p.Rewind("Fire");
    p.Play("Fire");
    Simulate(0.2f);
    p.Rewind("Fire");
    p.Play("Fire");
    // 0.2 s at speed 4 is 0.8 s of clip time. Counted on from the first round it would be 1.6 s,
    // past the end.
    Simulate(0.2f);
    EXPECT_TRUE(p.IsPlaying("Fire")) << "a playing clip rewound and played again restarts";
    EXPECT_NEAR(p.State("Fire")->time, 0.8f, 0.05f);

    p.Rewind("Reload");
    p.CrossFade("Reload", 0.33f);
    // Longer than the 0.33 s fade, so the weight is full; at speed 0.5 the clip has moved 0.2 s.
    Simulate(0.4f);
    EXPECT_FLOAT_EQ(p.State("Reload")->weight, 1);
    EXPECT_NEAR(p.State("Reload")->time, 0.2f, 0.02f) << "a cross-fade plays at the clip's own speed";
    p.Stop();
    p.Play("Fire");
    Simulate(0.3f);
    EXPECT_FALSE(p.IsPlaying("Fire")) << "its speed of 4 is kept after Stop: 1 s lasts 0.25 s";
    // Reload had reached 0.2 s. From there only 1.8 / 0.5 = 3.6 s would be left, too little for
    // the check at 3.9 s.
    p.Rewind("Reload");
    p.Play("Reload");
    Simulate(3.9f);
    EXPECT_TRUE(p.IsPlaying("Reload")) << "2 s at speed 0.5 lasts 4 s";
    Simulate(0.2f);
    EXPECT_FALSE(p.IsPlaying());
}

}  // namespace
