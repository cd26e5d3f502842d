/*
 * Checks that a weapon's view plays its fire and reload clips, turns the model between its
 * authored and put-away poses when weapons change, and stops all of this on a full reset. The
 * tests make a weapon, call the view directly, run frames, and then read the clip player, the
 * model's rotation and the view's static flags. Clips, speeds and poses have to be set while the
 * weapon is being made, as the view takes the clip speeds at its creation.
 */
#include "support/weapon_view_fixture.h"

namespace {

using kit_testing::WeaponViewTest;
using Tarrow::FirstPersonWeaponSway;

constexpr engine::Vec3 kAuthored{0, 10, 0};
constexpr engine::Vec3 kPutAway{60, 30, 20};

class WeaponAnimationTest : public WeaponViewTest {
protected:
    engine::AnimationClip& Clip(const char* name, float length) {
        auto& c = runtime.Assets().Add<engine::AnimationClip>(name);
        c.length = length;
        return c;
    }
    // A weapon with a 0.5 s fire clip at speed 2 and a 2 s reload clip at speed 1.
    void MakeAnimatedWeapon() {
        engine::AnimationClip& fire = Clip("Fire", 0.5f);
        engine::AnimationClip& reload = Clip("Reload", 2);
        MakeWeapon([&](FirstPersonWeaponSway& v) {
            clips->clips = {&fire, &reload};
            // The rotation the model has at creation is the pose a change brings it back to.
            v.GetTransform().SetLocalEulerAngles(kAuthored);
            v.fireClip = &fire;
            v.fireAnimSpeed = 2;
            v.reloadClip = &reload;
            v.dropoutRotation = kPutAway;
        });
        Step();
    }
    // Compares rotations, as different Euler triples can stand for the same pose.
    static float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
        return engine::math::Angle(engine::math::Euler(a), engine::math::Euler(b));
    }
};

TEST_F(WeaponAnimationTest, FireAndReloadPlayThroughTheClipPlayer) {
    MakeAnimatedWeapon();
    EXPECT_FLOAT_EQ(clips->State("Fire")->speed, 2) << "the clip speeds are set at creation";

    view->PlayFireAnimation();
    EXPECT_TRUE(FirstPersonWeaponSway::isPlaying());
    Simulate(0.2f);
    view->PlayFireAnimation();  // a second shot restarts the clip
    // The restart is what keeps the clip alive here: begun at 0 s it would end at 0.25 s, begun
    // again at 0.2 s it runs to 0.45 s. So it still plays at 0.4 s and has stopped at 0.5 s.
    Simulate(0.2f);
    EXPECT_TRUE(clips->IsPlaying("Fire"));
    Simulate(0.1f);
    EXPECT_FALSE(FirstPersonWeaponSway::isPlaying()) << "0.5 s at speed 2 lasts 0.25 s";

    view->PlayFireAnimation();
    Simulate(0.1f);
    view->PlayReloadAnimation();
    EXPECT_TRUE(clips->IsPlaying("Fire")) << "the reload cross-fades from the fire clip";
    Simulate(0.4f);
    EXPECT_FALSE(clips->IsPlaying("Fire"));
    EXPECT_TRUE(clips->IsPlaying("Reload"));
    view->PlayFireAnimation();
    EXPECT_FALSE(clips->IsPlaying("Reload")) << "a shot stops whatever plays";

    // While a clip plays the zoom input is not read.
    view->PlayReloadAnimation();
    Step();
    HoldZoom();
    Step(3);
    EXPECT_FALSE(FirstPersonWeaponSway::ironsightZooming());
}

TEST_F(WeaponAnimationTest, WithoutClipsTheAnimationsDoNothing) {
    MakeWeapon();
    view->PlayFireAnimation();
    view->PlayReloadAnimation();
    Step();
    EXPECT_FALSE(FirstPersonWeaponSway::isPlaying());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(WeaponAnimationTest, AWeaponChangeTurnsTheModelInAndOut) {
    MakeAnimatedWeapon();
    engine::Transform& m = model->GetTransform();
    view->DropinAnimation();
    EXPECT_TRUE(FirstPersonWeaponSway::isChanging());
    // The margin of 20 degrees leaves room for a first part of the turn made within the call.
    EXPECT_LT(AngleBetween(m.LocalEulerAngles(), kPutAway), 20) << "starts from the put-away pose";
    HoldZoom();
    int frames = 0;
    // The cap keeps a change that does not end from hanging the test, which then fails on the
    // upper bound below.
    while (FirstPersonWeaponSway::isChanging() && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 120);
    EXPECT_EQ(m.LocalEulerAngles(), engine::math::EulerAngles(engine::math::Euler(kAuthored)));
    EXPECT_FALSE(FirstPersonWeaponSway::ironsightZooming()) << "no zoom during the change";

    ReleaseZoom();
    view->DropoutAnimation();
    Simulate(2);
    EXPECT_FALSE(FirstPersonWeaponSway::isChanging());
    EXPECT_LT(AngleBetween(m.LocalEulerAngles(), kPutAway), 1e-3f);
}

TEST_F(WeaponAnimationTest, FullResetPutsTheViewBackToRest) {
    MakeAnimatedWeapon();
    view->PlayReloadAnimation();
    view->DropinAnimation();
    Step(2);
    FirstPersonWeaponSway::moveSpeed = 0.3f;
    FirstPersonWeaponSway::FullReset();
    EXPECT_FALSE(FirstPersonWeaponSway::isChanging());
    EXPECT_FALSE(FirstPersonWeaponSway::isPlaying());
    EXPECT_LT(AngleBetween(model->GetTransform().LocalEulerAngles(), kPutAway), 1e-3f)
        << "a change in progress ends put away";
    // A routine still alive would go on turning the model towards its authored pose in these
    // frames.
    Step(30);
    EXPECT_LT(AngleBetween(model->GetTransform().LocalEulerAngles(), kPutAway), 1e-3f) << "its routine ended";
    EXPECT_FLOAT_EQ(FirstPersonWeaponSway::moveSpeed, 0.3f);
}

}  // namespace
