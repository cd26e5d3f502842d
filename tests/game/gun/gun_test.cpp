/*
 * Drives the gun scripts through small hand-built scenes and reads the outcome from the log, the
 * animator flag, target health and object counts. GunTest wires camera, gun and on-screen button
 * together, so a shot can come through the button or straight from Fire(), and a test places a
 * target in the camera's line of sight when it needs one. Links are set first, then Step() runs a
 * frame so the scripts can start, and only then does the action follow. BoxEffectTest covers an
 * effect tied to the application clock, where the moment of creation decides the result.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/gun/destroy_box.h"
#include "game/gun/scope_camera_zoom.h"
#include "game/gun/shooting_script.h"
#include "game/gun/target_damage.h"
#include "support/game_fixture.h"

using namespace testing_support;
using engine::Vec2;
using engine::Vec3;

namespace {

class GunTest : public GameTest {
protected:
    GunTest() {
        auto& camObj = Create("GunCamera");
        camObj.GetTransform().SetPosition({0, 1.5f, 0});  // looks along +z
        gunCam = &camObj.AddComponent<engine::Camera>();
        auto& gunObj = Create("Gun");
        anim = &gunObj.AddComponent<engine::Animator>();
        sound = &gunObj.AddComponent<engine::AudioSource>();
        // The source has to start silent, or IsPlaying() after a shot would prove nothing.
        sound->playOnCreation = false;
        sound->clip = &runtime.Assets().Add<engine::AudioClip>("shot");
        sound->clip->length = 0.3f;
        bar = &Create("MasterBar");
        shooter = &gunObj.AddComponent<Shooting_Script>();
        shooter->gun = gunCam;
        shooter->anim = anim;
        shooter->audioSource = sound;
        shooter->healthBar = bar;

        // Template for the blood marks. It stays inactive and is shared by the targets of a test,
        // and Decals() leaves it out of its count.
        decal = &Create("BloodDecal");
        decal->SetActive(false);

        auto& fire = AddRect("Fire", {700, 20}, {80, 80});
        fire.GetObject().AddComponent<engine::Image>();
        // The handler is bound by component and method name as text, so renaming Shooting_Script
        // or Fire must be repeated here.
        fire.GetObject().AddComponent<engine::Button>().onClick.Add(gunObj, "Shooting_Script", "Fire");
    }

    // A zombie-like target 10 m in front of the gun.
    TargetDamage& MakeTarget(const char* tag, float health = 50, float z = 10) {
        // A shot logs the name of the object it hits, which is why the tests expect "Zombie" in
        // the log.
        auto& t = Create("Zombie");
        t.SetTag(tag);
        // The height equals the camera's, so the ray meets the middle of the box. With a depth of
        // 1, the front face is at z - 0.5, or 9.5 for the default distance.
        t.GetTransform().SetPosition({0, 1.5f, z});
        t.AddComponent<engine::BoxCollider>().size = Vec3(1, 2, 1);
        auto& fx = Create("Hit", &t.GetTransform()).AddComponent<engine::ParticleSystem>();
        fx.playOnCreation = false;
        auto& td = t.AddComponent<TargetDamage>();
        td.health = health;
        td.Particle = &fx;
        td.bloodplane = decal;
        return td;
    }
    // Clicks the centre of the Fire button: corner (700, 20) plus half of its 80 x 80 size gives
    // (740, 60). Moving the button means changing both calls.
    void PressFire() {
        PressAt({740, 60});
        ReleaseAt({740, 60});
    }
    // Counts the marks left by hits. Copies carry the template's name, so the template is told
    // apart by its address.
    int Decals() const {
        int n = 0;
        for (const auto& o : runtime.Objects()) n += o->Name() == "BloodDecal" && o.get() != decal;
        return n;
    }

    engine::Camera* gunCam;
    engine::Animator* anim;
    engine::AudioSource* sound;
    engine::SceneObject* bar;
    engine::SceneObject* decal;
    Shooting_Script* shooter;
};

// Brackets the delay before the flag falls: still up after 0.6 s, down after 0.6 + 0.15 = 0.75 s.
// With no target in the scene, the shot logs one line and no object name.
TEST_F(GunTest, ShotIntoTheSkyRaisesAndLowersTheFlag) {
    Step();
    log.Clear();
    PressFire();
    EXPECT_TRUE(anim->GetBool("FireGun"));
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"gunnnnnn"});
    Simulate(0.6f);
    EXPECT_TRUE(anim->GetBool("FireGun"));
    Simulate(0.15f);
    EXPECT_FALSE(anim->GetBool("FireGun"));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"gunnnnnn", "gun Down"}));
}

TEST_F(GunTest, ShotAtAnEnemyLogsInOrderAndTakesTwentyFive) {
    auto& target = MakeTarget("Enemy");
    Step();
    log.Clear();
    PressFire();
    // The order matters here: the line for the shot, the name of the object hit, then the line of
    // the "Enemy" branch.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"gunnnnnn", "Zombie", "gunnnnnn"}));
    EXPECT_EQ(target.health, 25);
    EXPECT_TRUE(target.Particle->IsPlaying());
    EXPECT_EQ(Decals(), 1);  // every hit at or below 75 leaves a decal
}

TEST_F(GunTest, ShotAtAMasterEnemyShrinksTheBarByATenth) {
    auto& target = MakeTarget("Master_Enemy", 1000);
    Step();
    log.Clear();
    PressFire();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"gunnnnnn", "Zombie", "mmmmm"}));
    EXPECT_NEAR(bar->GetTransform().LocalScale().x, 0.9f, 1e-6);
    EXPECT_EQ(bar->GetTransform().LocalScale().y, 1.0f);
    // Ten more shots make eleven. Taking 0.1 off each time gives 1 - 1.1 = -0.1, whereas
    // multiplying by 0.9 would stay above zero, so the sign check below tells the two apart.
    for (int i = 0; i < 10; ++i) shooter->Fire();
    EXPECT_LT(bar->GetTransform().LocalScale().x, 0.0f);  // keeps shrinking past 0
    EXPECT_EQ(target.health, 1000 - 11 * 25);
}

// An unknown tag still gets its name logged, but health stays at 50 because damage depends on the
// tag.
TEST_F(GunTest, OtherTagsOrNoTargetOnlyLogTheName) {
    auto& target = MakeTarget("Untagged");
    Step();
    log.Clear();
    shooter->Fire();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"gunnnnnn", "Zombie"}));
    EXPECT_EQ(target.health, 50);
}

TEST_F(GunTest, AChildsColliderReachesTheParentsTargetOnlyThroughTheParentsBody) {
    // The parent carries the target; the collider the ray meets sits on a
    // child, both tagged as an enemy.
    for (const bool parentBody : {false, true}) {
        SCOPED_TRACE(parentBody ? "the parent's body owns the collider" : "a collider of the child's own");
        auto& parent = MakeTarget("Enemy");
        // With the parent's own box switched off, the ray can meet only the arm's box, which sits
        // at the same place.
        parent.GetObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
        auto& arm = Create("Arm", &parent.GetTransform());
        arm.SetTag("Enemy");
        arm.AddComponent<engine::BoxCollider>().size = Vec3(1, 2, 1);
        // With a body on the parent, the hit is reported for the parent, so "Zombie" is logged and
        // 25 is taken. Without it the hit belongs to "Arm", which carries no TargetDamage, and the
        // parent keeps its 50.
        if (parentBody) parent.GetObject().AddComponent<engine::RigidBody>().isKinematic = true;
        Step();
        log.Clear();
        shooter->Fire();
        const std::vector<std::string> expected =
            parentBody ? std::vector<std::string>{"gunnnnnn", "Zombie", "gunnnnnn"}
                       : std::vector<std::string>{"gunnnnnn", "Arm"};
        EXPECT_EQ(log.Texts(), expected);
        EXPECT_EQ(parent.health, parentBody ? 25 : 50);
        runtime.Destroy(parent.GetObject());
        // The destruction needs a frame to take effect. Otherwise the first target would still
        // stand in the ray during the second round.
        Step();
    }
}

TEST_F(GunTest, TwoShotsHalfASecondApartEachLowerTheFlagOnTheirOwn) {
    Step();
    shooter->Fire();
    Simulate(0.5f);
    shooter->Fire();
    Simulate(0.2f);  // 0.7 s after the first
    EXPECT_FALSE(anim->GetBool("FireGun"));
    EXPECT_EQ(log.Count("gun Down"), 1);
    // The first shot's timer has already lowered the flag, so it is raised by hand to make the
    // second lowering visible. The second shot came at 0.5 s, and the check at 1.2 s is 0.7 s
    // after it.
    anim->SetBool("FireGun", true);
    Simulate(0.5f);  // 0.7 s after the second
    EXPECT_FALSE(anim->GetBool("FireGun"));
    EXPECT_EQ(log.Count("gun Down"), 2);
}

// Five hits of 25 bring 200 down to 75, the first value that leaves a mark. The sixth, at 50, adds
// another, so the limit itself is included.
TEST_F(GunTest, StrongTargetLeavesItsFirstDecalAtSeventyFive) {
    auto& target = MakeTarget("Enemy", 200);
    Step();
    const float expected[] = {175, 150, 125, 100, 75, 50};
    const int decals[] = {0, 0, 0, 0, 1, 2};
    for (int i = 0; i < 6; ++i) {
        shooter->Fire();
        EXPECT_EQ(target.health, expected[i]);
        EXPECT_EQ(Decals(), decals[i]) << i;
    }
}

TEST_F(GunTest, DeadTargetGoesOneSecondLaterAndTakesHitsMeanwhile) {
    auto& target = MakeTarget("Enemy");
    // The Ref turns false once the object is gone, so it can be tested after the destruction, when
    // the plain reference `target` must no longer be used.
    engine::Ref<engine::SceneObject> ref(target.GetObject());
    Step();
    shooter->Fire();
    shooter->Fire();
    EXPECT_EQ(target.health, 0);
    Simulate(0.5f);
    ASSERT_TRUE(ref);
    shooter->Fire();  // still there: hit again
    EXPECT_EQ(target.health, -25);
    // The hits ended at 25, 0 and -25, all at or below 75, hence three marks.
    EXPECT_EQ(Decals(), 3);
    // This makes 1.05 s since the killing shot but only 0.55 s since the last one, so the later
    // hit does not put off the removal.
    Simulate(0.55f);
    EXPECT_FALSE(ref);
    // The ray now reaches nothing.
    log.Clear();
    shooter->Fire();
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"gunnnnnn"});
}

TEST_F(GunTest, MissingLinkIsASceneErrorThatSkipsTheRest) {
    shooter->audioSource.Reset();
    Step();
    log.Clear();
    // Guarded() turns the failure inside Fire() into one error line in the log, which lets the
    // test go on and look at what was done up to that point.
    shooter->GetRuntime().Guarded(*shooter, [&] { shooter->Fire(); });
    EXPECT_TRUE(anim->GetBool("FireGun"));  // done before the broken link
    EXPECT_EQ(log.Count("gunnnnnn"), 1);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    // No routine is pending, so nothing will lower the flag that the interrupted call has raised.
    EXPECT_EQ(runtime.Routines().Count(), 0u);  // the rest of the call was skipped
}

TEST_F(GunTest, ScopeTogglesTheMainCamerasFieldOfView) {
    auto& main = MakeMainCamera();
    main.fieldOfView = 60;
    auto& window = Create("ScopeWindow");
    window.SetActive(false);
    auto& gunModel = Create("GunModel");
    auto& scope = Create("Scope").AddComponent<ScopeCameraZoom>();
    scope.scopewindow = &window;
    scope.gun = &gunModel;
    Step();
    EXPECT_EQ(main.fieldOfView, 60);  // untouched until the first press
    scope.Scope();
    EXPECT_EQ(main.fieldOfView, 12);
    EXPECT_TRUE(window.ActiveSelf());
    EXPECT_FALSE(gunModel.ActiveSelf());
    scope.Scope();
    // Leaving the scope sets a fixed 40 and does not bring back the 60 the camera had before the
    // first press.
    EXPECT_EQ(main.fieldOfView, 40);
    EXPECT_FALSE(window.ActiveSelf());
    EXPECT_TRUE(gunModel.ActiveSelf());
}

class BoxEffectTest : public GameTest {
protected:
    // Builds the box with its effect, sound and position, all linked before the first frame. The
    // effect object is itself named "Burst", which is why Bursts() subtracts one; call that only
    // after this.
    destroy_Box& MakeBox() {
        auto& fxObj = Create("Burst");
        fxObj.GetTransform().SetEulerAngles({0, 30, 0});
        auto& fx = fxObj.AddComponent<engine::ParticleSystem>();
        fx.playOnCreation = false;
        auto& src = Create("BoxSound").AddComponent<engine::AudioSource>();
        src.playOnCreation = false;
        auto& where = Create("Where");
        where.GetTransform().SetPosition({3, 0, 3});
        auto& box = Create("Box").AddComponent<destroy_Box>();
        box.particle = &fx;
        box.audiosur = &src;
        box.gameobj = &where.GetTransform();
        return box;
    }
    int Bursts() const {
        int n = 0;
        for (const auto& o : runtime.Objects()) n += o->Name() == "Burst";
        return n - 1;
    }
};

TEST_F(BoxEffectTest, BurstsEveryFrameOfItsWindowOnTheApplicationClock) {
    MakeBox();
    // 299 frames at 60 per second stop one frame short of 5 s. The following half second runs to
    // about 5.48 s, past the end of the window, so the upper limit of the count also shows that
    // the bursts stop.
    Step(299);  // 4.98 s
    EXPECT_EQ(Bursts(), 0);
    Simulate(0.5f);
    // 5.0 to 5.3 s at 60 frames per second: about 18 frames.
    EXPECT_GE(Bursts(), 17);
    EXPECT_LE(Bursts(), 19);
    // One line per frame with the clock.
    EXPECT_TRUE(log.Contains("5.0"));
}

TEST_F(BoxEffectTest, ASceneStartedLaterNeverBursts) {
    // The clock already stands at 10 s when the box appears, beyond the window that closes at
    // about 5.3 s. The window is measured from the start of the application, not from the creation
    // of the box.
    Simulate(10);
    MakeBox();
    Simulate(2);
    EXPECT_EQ(Bursts(), 0);
}

}  // namespace
