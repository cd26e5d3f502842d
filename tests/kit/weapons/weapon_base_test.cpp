// The firing stages of a player's weapon through the input manager and the
// weapons manager in the real frame loop: the fire-rate wait, the fire
// modes and their bursts, the delayed release, the aim at the camera's
// target, and weapons of characters that are not the player.
#include "kit/weapons/weapon_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "support/test_health.h"
#include "support/weapon_fixture.h"

namespace {

using Tarrow::EFiringMode;
using Tarrow::Firearms;
using Tarrow::WeaponsManager;

using engine::LogLevel;
using Texts = std::vector<std::string>;

// Pulls a weapon's trigger every frame, as whatever drives a non-player character would.
class TriggerPuller : public engine::Component {
public:
    engine::Ref<Tarrow::WeaponBase> weapon;
    void Frame() override {
        if (Tarrow::WeaponBase* w = weapon.Get()) w->StartShooting();
    }
    static void Describe(engine::ClassBuilder<TriggerPuller>&) {}
};

class WeaponBaseTest : public kit_testing::WeaponTest {
protected:
    // A rifle with infinite ammunition and no spread, in the manager's only slot.
    Firearms& MakeRifle(std::vector<EFiringMode> modes, float shotDelay = 0) {
        Firearms& rifle = MakeWeapon("Rifle", std::function<void(Firearms&)>([&](Firearms& f) {
                                         f.firingModes = modes;
                                         f.shotDelay = shotDelay;
                                         f.infiniteAmmo = true;
                                         f.dispersion = 0;
                                         f.shotSFX = &Clip("Shot", 1);
                                     }));
        MakeManager({&rifle});
        return rifle;
    }
    engine::AudioSource& Sound(const Firearms& f) const {
        return *f.GetObject().GetComponent<engine::AudioSource>();
    }
};

TEST_F(WeaponBaseTest, TheFireRateWaitOf250ShotsAMinuteLasts15FramesAt60PerSecond) {
    Firearms& rifle = MakeRifle({EFiringMode::Automatic});
    HoldFire();
    Step();
    ReleaseFire();
    ASSERT_EQ(Shots(), 1);
    std::vector<int> notReady;
    for (int i = 1; i <= 15; ++i) {
        Step();
        if (!rifle.weaponReady()) notReady.push_back(i);
    }
    EXPECT_EQ(notReady.size(), 14u) << "0.2333 s is short of 0.24 s, 0.25 s is not";
    EXPECT_TRUE(rifle.weaponReady());
}

TEST_F(WeaponBaseTest, AutomaticHeldFiresEachTimeTheWeaponIsReadyAgain) {
    MakeRifle({EFiringMode::Automatic});
    HoldFire();
    // Ready at the end of the 15th frame after a shot, fired in the next one's input update.
    EXPECT_EQ(FramesWhere(64, Shots), (std::vector<int>{1, 17, 33, 49}));
}

class AutomaticRateTest : public WeaponBaseTest, public testing::WithParamInterface<float> {};

// Held for 3 s of game time: every gap between shots is at least the wait of
// 0.24 s and at most two frames more (the wait counts whole frames, and the
// shot falls in the input update of the frame after), whatever the frame rate.
TEST_P(AutomaticRateTest, HeldFireKeepsTheRateOfFireAndNoFaster) {
    const float dt = 1 / GetParam();
    MakeRifle({EFiringMode::Automatic});
    HoldFire();
    const std::vector<int> frames = FramesWhere(static_cast<int>(std::lround(3 * GetParam())), Shots, dt);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], 1);
    for (size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const float gap = static_cast<float>(frames[i] - frames[i - 1]) * dt;
        EXPECT_GE(gap, 0.24f);
        EXPECT_LE(gap, 0.24f + 2 * dt);
    }
    // 3 s hold at most 1 + 3 / 0.24 shots; a weapon never ready again fires one.
    EXPECT_LE(frames.size(), 13u);
    EXPECT_GE(frames.size(), static_cast<size_t>(1 + 3 / (0.24f + 2 * dt)));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AutomaticRateTest, testing::Values(30.0f, 60.0f, 144.0f));

struct BurstCase {
    EFiringMode mode;
    std::vector<int> burst;  // frames of the shots after a pull in frame 1
};

class BurstTest : public WeaponBaseTest, public testing::WithParamInterface<BurstCase> {};

// The burst goes on by itself after the release; a second pull fires only
// after an update without fire once the burst is over, and holding the
// trigger never fires again.
TEST_P(BurstTest, APullFiresTheModesBurstAndOnlyAReleaseReArmsIt) {
    const BurstCase& c = GetParam();
    MakeRifle({c.mode});
    HoldFire();
    Step();
    ReleaseFire();
    std::vector<int> frames{1};
    for (int f : FramesWhere(59, Shots)) frames.push_back(f + 1);
    EXPECT_EQ(frames, c.burst);

    HoldFire();
    Step();
    EXPECT_EQ(Shots(), static_cast<int>(c.burst.size()) + 1) << "re-armed by the updates without fire";
    const int afterSecondPull = Shots();
    Step(120);
    EXPECT_EQ(Shots(), afterSecondPull + static_cast<int>(c.burst.size()) - 1) << "held: only the burst";
}

INSTANTIATE_TEST_SUITE_P(Modes, BurstTest,
                         testing::Values(BurstCase{EFiringMode::Single, {1}},
                                         BurstCase{EFiringMode::Double, {1, 16}},
                                         BurstCase{EFiringMode::Triple, {1, 16, 31}}));

TEST_F(WeaponBaseTest, ADoublePullReleasedAtOnceIsReArmedOnlyAfterItsSecondShot) {
    MakeRifle({EFiringMode::Double});
    HoldFire();
    Step();
    ReleaseFire();
    Step(5);
    HoldFire();  // pulled again within the burst: the release came too early
    EXPECT_EQ(FramesWhere(40, Shots), (std::vector<int>{10})) << "only the burst's own second shot";
}

// Sound and aim come with the trigger, the release 0.5 s later; the wait
// counts from the trigger, but a held trigger does not fire again.
TEST_F(WeaponBaseTest, SingleWithAShotDelayReleasesLaterAndWaitsForTheTriggerToBeReArmed) {
    Firearms& rifle = MakeRifle({EFiringMode::Single}, 0.5f);
    Wall(3);
    HoldFire();
    Step();
    EXPECT_EQ(Sound(rifle).OneShotCount(), 1);
    EXPECT_EQ(Shots(), 0);
    const engine::Transform& muzzle = *rifle.projectileOuter;
    const engine::Vec3 towardsWall = glm::normalize(engine::Vec3(0, 1, 3) - muzzle.Position());
    EXPECT_GT(glm::dot(muzzle.Forward(), towardsWall), 0.9999f) << "aimed at the trigger";
    Step(15);
    EXPECT_TRUE(rifle.weaponReady());
    EXPECT_EQ(FramesWhere(30, Shots), (std::vector<int>{15})) << "30 frame steps after the trigger";
    EXPECT_EQ(Sound(rifle).OneShotCount(), 1) << "held: no second shot";
}

class DelayIgnoredTest : public WeaponBaseTest, public testing::WithParamInterface<EFiringMode> {};

TEST_P(DelayIgnoredTest, AShotDelayOutsideSingleModeReleasesAtOnce) {
    MakeRifle({GetParam()}, 0.5f);
    HoldFire();
    Step();
    EXPECT_EQ(Shots(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DelayIgnoredTest,
                         testing::Values(EFiringMode::Automatic, EFiringMode::Double, EFiringMode::Triple));

TEST_F(WeaponBaseTest, SwitchingNeedsTwoModesAndThenPlaysTheSwitchSoundAndShowsTheMode) {
    const struct Case {
        std::vector<EFiringMode> modes;
        EFiringMode after;
        int sounds;
    } cases[] = {
        {{EFiringMode::Single}, EFiringMode::Single, 0},
        {{EFiringMode::Automatic, EFiringMode::Triple}, EFiringMode::Triple, 1},
    };
    for (const Case& c : cases) {
        Firearms& rifle = MakeWeapon(
            "Rifle", std::function<void(Firearms&)>([&](Firearms& f) { f.firingModes = c.modes; }));
        auto& manager =
            MakeManager({&rifle}, [this](WeaponsManager& m) { m.switchShootingMode = &Clip("Click", 1); });
        input.PressKey(engine::Key::B);
        Step();
        input.ReleaseKey(engine::Key::B);
        EXPECT_EQ(rifle.firingMode(), c.after);
        EXPECT_EQ(manager.GetObject().GetComponent<engine::AudioSource>()->OneShotCount(), c.sounds);
        EXPECT_EQ(hud.weaponInformer.shootingModeIcon->sprite.Get(),
                  c.after == EFiringMode::Triple ? &sprites[4] : &sprites[2]);
        rifle.GetObject().SetActive(false);
        manager.GetObject().SetActive(false);
    }
}

// The sound of a shot plays at the pitch of the time scale, and the wait is
// counted in game time.
TEST_F(WeaponBaseTest, AtHalfTimeScaleTheShotSoundsAtHalfPitchAndTheWaitTakesTwiceTheFrames) {
    Firearms& rifle = MakeRifle({EFiringMode::Automatic});
    runtime.GetTime().timeScale = 0.5f;
    HoldFire();
    // 29 steps of 1/120 s reach 0.24 s.
    EXPECT_EQ(FramesWhere(40, Shots), (std::vector<int>{1, 31}));
    EXPECT_FLOAT_EQ(Sound(rifle).pitch, 0.5f);
}

// The muzzle 0.5 m from the camera aims at a hit beyond it, else 25 m ahead of the camera.
TEST_F(WeaponBaseTest, TheMuzzleAimsAtTheCamerasHitBeyondItElseTwentyFiveMetresAhead) {
    const struct Case {
        float wall;  // distance of the wall's face, 0: none
        float aimZ;  // how far ahead of the camera the shot aims
    } cases[] = {{3, 3}, {0.3f, 25}, {0, 25}};
    Firearms& rifle = MakeRifle({EFiringMode::Automatic});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        engine::SceneObject* wall = c.wall > 0 ? &Wall(c.wall) : nullptr;
        kit_testing::ShotProbe::Directions().clear();
        HoldFire();
        Step();
        ReleaseFire();
        Step(20);
        ASSERT_EQ(Shots(), 1);
        const engine::Vec3 muzzle = rifle.projectileOuter->Position();
        const engine::Vec3 aim = glm::normalize(engine::Vec3(0, 1, c.aimZ) - muzzle);
        EXPECT_GT(glm::dot(kit_testing::ShotProbe::Directions()[0], aim), 0.99999f);
        if (wall) runtime.Destroy(*wall);
        Step();
    }
}

// Whatever drives a non-player character fires its weapon: automatic
// whatever its modes, no aim at the player's target, no shake, no burst, no
// cartridges counted; its missing sound source is added.
TEST_F(WeaponBaseTest, ANonPlayersFirearmFiresAutomaticallyWithoutAimShakeBurstOrCartridges) {
    Wall(3);
    engine::SceneObject& npc = Create("Npc");
    npc.AddComponent<kit_testing::TestCharacter>().player = false;
    engine::SceneObject& gunObject = Create("Gun", &npc.GetTransform());
    gunObject.SetActive(false);
    auto& gun = gunObject.AddComponent<Firearms>();
    gun.firingModes = {EFiringMode::Double};
    gun.dispersion = 0;
    gun.projectiles[0] = {0, 0, bullet};
    engine::SceneObject& muzzle = Create("GunMuzzle", &gunObject.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 1, 0.5f});
    gun.projectileOuter = &muzzle.GetTransform();
    gunObject.SetActive(true);
    npc.AddComponent<TriggerPuller>().weapon = &gun;
    const engine::Quat cameraTurn = camera->GetTransform().LocalRotation();

    EXPECT_EQ(FramesWhere(40, Shots), (std::vector<int>{1, 17, 33}));
    EXPECT_EQ(gun.currentSlot().currentAmmo, 0);
    for (const engine::Vec3& d : kit_testing::ShotProbe::Directions()) EXPECT_EQ(d, engine::Vec3(0, 0, 1));
    EXPECT_EQ(camera->GetTransform().LocalRotation(), cameraTurn);
    EXPECT_NE(gunObject.GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning), Texts{"AudioSource is not found! Warning in Gun"});
    log.Clear();
}

// A player's shot shakes the camera; the same weapon without a muzzle fires
// nothing and says so at its creation and at every pull; without an owner it says so at its start.
TEST_F(WeaponBaseTest, APlayersShotShakesTheCameraAndMissingMuzzleOrOwnerAreReported) {
    Firearms& rifle = MakeRifle({EFiringMode::Automatic});
    const engine::Quat still = camera->GetTransform().LocalRotation();
    HoldFire();
    Step();
    ReleaseFire();
    Step(3);
    EXPECT_NE(camera->GetTransform().LocalRotation(), still);
    Step(12);  // ready again

    rifle.projectileOuter = nullptr;
    HoldFire();
    Step(40);
    ReleaseFire();
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(log.Count("Projectile Outer is not setup! Erron in: Rifle"), 40) << "every pull";
    log.Clear();

    engine::SceneObject& lonely = Create("Lonely");
    lonely.SetActive(false);
    lonely.AddComponent<Firearms>();
    lonely.SetActive(true);
    Step();
    EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"Projectile Outer is not setup! Erron in: Lonely",
                                                 "Weapon Owner is not found! Error in: Lonely"}));
    log.Clear();
}

}  // namespace
