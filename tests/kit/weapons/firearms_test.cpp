// A player's firearm through the input and weapons manager in the real
// frame loop: magazine and backpack counts through shots and reloads, the
// reload time, ammunition type switching, spread, pellets, the muzzle flash
// and dry fire.
#include "kit/weapons/firearms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/math/rotation.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "support/weapon_fixture.h"

namespace {

using Tarrow::AmmoBackpack;
using Tarrow::EFiringMode;
using Tarrow::Firearms;
using Tarrow::WeaponsManager;
using Texts = std::vector<std::string>;

class FirearmsTest : public kit_testing::WeaponTest {
protected:
    Firearms& MakeRifle(const std::function<void(Firearms&)>& configure = {}) {
        Firearms& rifle = MakeWeapon("Rifle", std::function<void(Firearms&)>([&](Firearms& f) {
                                         f.firingModes = {EFiringMode::Automatic};
                                         f.shotSFX = &Clip("Shot", 1);
                                         if (configure) configure(f);
                                     }));
        MakeManager({&rifle});
        return rifle;
    }
    // Down for one frame; the release reaches the next step (unlike RigTest::Tap, which steps it too).
    void PressForAFrame(engine::Key key) {
        input.PressKey(key);
        Step();
        input.ReleaseKey(key);
    }
    // Fires `shots` single shots, each followed by the fire-rate wait.
    void FireShots(int shots) {
        for (int i = 0; i < shots; ++i) {
            HoldFire();
            Step();
            ReleaseFire();
            Step(15);
        }
    }
    // Frames until the reload ends, from its start.
    int ReloadFrames(const Firearms& f) {
        int frames = 0;
        while (f.isReloading() && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }
    engine::AudioSource& Sound(const Firearms& f) const {
        return *f.GetObject().GetComponent<engine::AudioSource>();
    }
};

struct CountCase {
    const char* name;
    int loaded, stock;
    bool infinite;
    int shots;    // single shots fired first
    bool reload;  // then the reload action
    int loadedAfter, stockAfter;
    bool reloaded;  // a reload ran
};

class AmmoCountTest : public FirearmsTest, public testing::WithParamInterface<CountCase> {};

TEST_P(AmmoCountTest, MagazineAndBackpackThroughShotsAndReloads) {
    const CountCase& c = GetParam();
    backpack->ammunition[0].currentAmmo = c.stock;
    Firearms& rifle = MakeRifle([&](Firearms& f) {
        f.projectiles[0].currentAmmo = c.loaded;
        f.infiniteAmmo = c.infinite;
    });
    bool reloadSeen = false;
    for (int i = 0; i < c.shots; ++i) {
        HoldFire();
        Step();
        ReleaseFire();
        reloadSeen |= rifle.isReloading();
        EXPECT_EQ(Loaded(), std::to_string(c.infinite ? c.loaded : c.loaded - i - 1))
            << "shown after every shot";
        Step(15);
    }
    if (c.reload) {
        PressForAFrame(engine::Key::R);
        reloadSeen |= rifle.isReloading();
    }
    Step(30);
    EXPECT_EQ(reloadSeen, c.reloaded);
    EXPECT_EQ(rifle.currentSlot().currentAmmo, c.loadedAfter);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), c.stockAfter);
    EXPECT_EQ(Loaded(), std::to_string(c.loadedAfter));
    if (c.reloaded) {
        EXPECT_EQ(Stock(), std::to_string(c.stockAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, AmmoCountTest,
    testing::Values(CountCase{"StockShortOfTheRoom", 5, 20, false, 0, true, 25, 0, true},
                    CountCase{"StockBeyondTheRoom", 5, 100, false, 0, true, 32, 73, true},
                    CountCase{"FullMagazine", 32, 100, false, 0, true, 32, 100, false},
                    CountCase{"ShotsThenReload", 32, 100, false, 3, true, 32, 97, true},
                    // The last cartridge starts the reload in the same shot.
                    CountCase{"LastCartridge", 1, 10, false, 1, false, 10, 0, true},
                    CountCase{"LastCartridgeNoStock", 1, 0, false, 1, false, 0, 0, false},
                    CountCase{"Infinite", 5, 100, true, 3, false, 5, 100, false}),
    [](const testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

struct ReloadTimeCase {
    const char* name;
    float clip, sound;  // 0: none
    float seconds;
};

class ReloadTimeTest : public FirearmsTest, public testing::WithParamInterface<ReloadTimeCase> {};

TEST_P(ReloadTimeTest, TheShorterOfClipAndSoundElseAFixedTime) {
    const ReloadTimeCase& c = GetParam();
    Firearms& rifle = MakeRifle([&](Firearms& f) {
        f.projectiles[0].currentAmmo = 0;
        if (c.sound > 0) f.reloadSFX = &Clip("Reload", c.sound);
        engine::SceneObject& pivot = Create("Pivot", &f.GetTransform());
        engine::SceneObject& model = Create("Model", &pivot.GetTransform());
        auto& clips = model.AddComponent<engine::ClipPlayer>();
        auto& view = model.AddComponent<Tarrow::FirstPersonWeaponSway>();
        if (c.clip > 0) {
            auto& clip = runtime.Assets().Add<engine::AnimationClip>("ReloadClip");
            clip.length = c.clip;
            view.reloadClip = &clip;
            clips.clips = {&clip};
        }
    });
    Step(30);  // the view's bring-in turn
    PressForAFrame(engine::Key::R);
    ASSERT_TRUE(rifle.isReloading());
    EXPECT_EQ(Sound(rifle).OneShotCount(), c.sound > 0 ? 1 : 0);
    const int frames = ReloadFrames(rifle);
    EXPECT_NEAR(frames / 60.0f, c.seconds, 1.01f / 60) << frames;
    EXPECT_EQ(rifle.currentSlot().currentAmmo, 32);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ReloadTimeTest,
    testing::Values(ReloadTimeCase{"ClipAndSound", 2, 1.5f, 1.5f}, ReloadTimeCase{"OnlyClip", 2, 0, 2},
                    ReloadTimeCase{"OnlySound", 0, 1.5f, 1.5f}, ReloadTimeCase{"Neither", 0, 0, 0.15f}),
    [](const testing::TestParamInfo<ReloadTimeCase>& p) { return std::string(p.param.name); });

// While reloading the trigger does nothing and the manager is busy.
TEST_F(FirearmsTest, DuringAReloadTheTriggerDoesNothing) {
    Firearms& rifle = MakeRifle([](Firearms& f) { f.projectiles[0].currentAmmo = 10; });
    PressForAFrame(engine::Key::R);
    ASSERT_TRUE(rifle.isReloading());
    EXPECT_TRUE(WeaponsManager::bespoken());
    HoldFire();
    Step(5);
    EXPECT_EQ(Shots(), 0);
    Step(10);
    EXPECT_FALSE(rifle.isReloading());
    EXPECT_EQ(Shots(), 1);
}

struct Interruption {
    const char* name;
    bool reload, fire;  // pressed a third of the way into the reload
};

class ReloadInterruptionTest : public FirearmsTest, public testing::WithParamInterface<Interruption> {};

// A reload of 1 s pressed again or fired into: it still ends when an
// undisturbed one does (the frame of the press, 60 frames of waiting, the
// frame that sees the time is up), with one reload sound, no shot, and the
// rounds moved once.
TEST_P(ReloadInterruptionTest, NeitherRestartsNorCorruptsTheReload) {
    const Interruption& c = GetParam();
    Firearms& rifle = MakeRifle([this](Firearms& f) {
        f.projectiles[0].currentAmmo = 10;
        f.reloadSFX = &Clip("Reload", 1);
    });
    PressForAFrame(engine::Key::R);
    ASSERT_TRUE(rifle.isReloading());
    int frames = 1;
    Step(19);
    frames += 19;
    if (c.reload) input.PressKey(engine::Key::R);
    if (c.fire) HoldFire();
    Step(20);
    frames += 20;
    input.ReleaseKey(engine::Key::R);
    ReleaseFire();
    EXPECT_TRUE(rifle.isReloading());
    EXPECT_EQ(Sound(rifle).OneShotCount(), 1) << "the first reload sound alone, no shot sound";
    frames += ReloadFrames(rifle);

    EXPECT_EQ(frames, 62) << "as long as an undisturbed reload";
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(rifle.currentSlot().currentAmmo, 32);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), 78);
    EXPECT_EQ(Loaded(), "32");
    EXPECT_EQ(Stock(), "78");
    Step(60);
    EXPECT_FALSE(rifle.isReloading()) << "no second reload queued";
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), 78);
}

INSTANTIATE_TEST_SUITE_P(Presses, ReloadInterruptionTest,
                         testing::Values(Interruption{"Undisturbed", false, false},
                                         Interruption{"Reload", true, false},
                                         Interruption{"Fire", false, true}, Interruption{"Both", true, true}),
                         [](const testing::TestParamInfo<Interruption>& p) {
                             return std::string(p.param.name);
                         });

// Each slot keeps its own cartridges; the HUD follows the slot in use.
TEST_F(FirearmsTest, AmmunitionTypesCycleWithTheirOwnMagazinesAndNeedTwoSlots) {
    backpack->ammunition = {{10, 50, &sprites[0]}, {20, 50, &sprites[1]}, {30, 50, &sprites[2]}};
    Firearms& rifle = MakeRifle([this](Firearms& f) {
        f.projectiles = {{0, 5, bullet}, {1, 6, bullet}, {2, 7, bullet}};
    });
    WeaponsManager& manager = *WeaponsManager::instance();
    manager.switchProjectile = &Clip("Switch", 5);
    std::vector<int> loaded{rifle.currentSlot().currentAmmo};
    for (int i = 0; i < 3; ++i) {
        PressForAFrame(engine::Key::T);
        Step();  // the key goes up
        loaded.push_back(rifle.currentSlot().currentAmmo);
        EXPECT_EQ(Loaded(), std::to_string(rifle.currentSlot().currentAmmo));
        EXPECT_EQ(Stock(), std::to_string(10 * (rifle.currentSlot().ammoIndex + 1)));
        EXPECT_EQ(hud.weaponInformer.ammoIcon->sprite.Get(), &sprites[rifle.currentSlot().ammoIndex]);
    }
    EXPECT_EQ(loaded, (std::vector<int>{5, 6, 7, 5}));
    EXPECT_EQ(manager.GetObject().GetComponent<engine::AudioSource>()->OneShotCount(), 3);

    rifle.projectiles.resize(1);
    EXPECT_FALSE(rifle.SwitchProjectileType());
}

// With dispersion 50 each projectile turns up to 2 degrees sideways and 2.4
// up or down from the aim, and the muzzle returns to its authored pose.
TEST_F(FirearmsTest, PelletsSpreadOneByOneAndAShotUsesOneCartridgeSoundAndShell) {
    Firearms& shotgun = MakeRifle([](Firearms& f) { f.projectilesPerShot = 8; });
    const engine::Quat authored = shotgun.projectileOuter->LocalRotation();
    HoldFire();
    Step();
    ReleaseFire();
    ASSERT_EQ(Shots(), 8);
    EXPECT_EQ(Shells(), 1);
    EXPECT_EQ(shotgun.currentSlot().currentAmmo, 31);
    EXPECT_EQ(Sound(shotgun).OneShotCount(), 1);
    EXPECT_EQ(shotgun.projectileOuter->LocalRotation(), authored);

    const engine::Vec3 muzzle = shotgun.projectileOuter->Position();
    const engine::Vec3 aim = glm::normalize(engine::Vec3(0, 1, 25) - muzzle);
    const engine::Vec3 side = glm::normalize(glm::cross(engine::Vec3(0, 1, 0), aim));
    const engine::Vec3 up = glm::cross(aim, side);
    std::vector<engine::Vec3> directions = kit_testing::ShotProbe::Directions();
    for (const engine::Vec3& d : directions) {
        const float yaw = glm::degrees(std::atan2(glm::dot(d, side), glm::dot(d, aim)));
        const float pitch = glm::degrees(std::atan2(glm::dot(d, up), glm::dot(d, aim)));
        EXPECT_LE(std::abs(yaw), 2.0f + 1e-3f);
        EXPECT_LE(std::abs(pitch), 2.4f + 1e-3f);
    }
    std::sort(directions.begin(), directions.end(), [](engine::Vec3 a, engine::Vec3 b) { return a.x < b.x; });
    EXPECT_EQ(std::adjacent_find(directions.begin(), directions.end()), directions.end())
        << "each its own spread";
}

// The flash: particles restarted and the light on for the particles' lifetime.
TEST_F(FirearmsTest, TheMuzzleFlashLastsTheParticlesLifetimeAndNeedsBothParts) {
    engine::ParticleSystem* particles = nullptr;
    engine::Light* light = nullptr;
    Firearms& rifle = MakeRifle([&](Firearms& f) {
        engine::SceneObject& flash = Create("Flash", &f.projectileOuter->GetObject().GetTransform());
        particles = &flash.AddComponent<engine::ParticleSystem>();
        particles->startLifetime = 0.1f;
        light = &flash.AddComponent<engine::Light>();
    });
    EXPECT_FALSE(particles->playOnCreation);
    EXPECT_FALSE(particles->looping);
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_FALSE(light->IsEnabled());
    HoldFire();
    Step();
    ReleaseFire();
    EXPECT_TRUE(particles->IsPlaying());
    std::vector<int> lit;
    for (int i = 1; i <= 10; ++i) {
        Step();
        if (light->IsEnabled()) lit.push_back(i);
    }
    EXPECT_EQ(lit.size(), 5u) << "6 frame steps reach 0.1 s";

    runtime.Destroy(*light);
    Step(10);
    particles->Stop(true);
    HoldFire();
    Step();
    EXPECT_FALSE(particles->IsPlaying()) << "no light, no flash";
    EXPECT_EQ(rifle.currentSlot().currentAmmo, 30);
}

// No cartridges and no stock: a click and a wait of 0.75 s, then another
// weapon if there is one, else the click again while fire is held.
TEST_F(FirearmsTest, DryFireClicksEveryThreeQuartersOfASecondWithoutAnotherWeapon) {
    backpack->ammunition[0].currentAmmo = 0;
    Firearms& rifle = MakeRifle([this](Firearms& f) {
        f.projectiles[0].currentAmmo = 0;
        f.emptySFX = &Clip("Empty", 0.05f);
    });
    HoldFire();
    const std::vector<int> clicks = FramesWhere(95, [&] { return Sound(rifle).OneShotCount(); });
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks.front(), 1);
    EXPECT_EQ(WeaponsManager::m_Weapon(), &rifle);
    EXPECT_EQ(Shots(), 0);
}

// No cartridges but stock: the pull reloads instead of firing, and the held
// trigger fires once the magazine is full again.
TEST_F(FirearmsTest, AnEmptyMagazineWithStockReloadsAtThePullInsteadOfFiring) {
    backpack->ammunition[0].currentAmmo = 20;
    Firearms& rifle = MakeRifle([](Firearms& f) { f.projectiles[0].currentAmmo = 0; });
    HoldFire();
    Step();
    EXPECT_TRUE(rifle.isReloading());
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(Sound(rifle).OneShotCount(), 0) << "no shot sound";
    const int frames = ReloadFrames(rifle);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(rifle.currentSlot().currentAmmo, 20);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), 0);
    EXPECT_NEAR(frames / 60.0f, 0.15f, 1.01f / 60);
    Step();
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(Loaded(), "19");
}

TEST_F(FirearmsTest, AnEmptyProjectileTemplateIsReportedAtEveryReleaseAndStillUsesACartridge) {
    Firearms& rifle = MakeRifle([](Firearms& f) { f.projectiles[0].projectileObject = nullptr; });
    FireShots(2);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(Shells(), 0);
    EXPECT_EQ(rifle.currentSlot().currentAmmo, 30);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              Texts(2, "ERROR: Projectile is not setup! Error in: Rifle"));
    log.Clear();
}

}  // namespace
