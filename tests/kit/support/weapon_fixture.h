// Fixture for the kit's weapons: the player rig (input manager over the
// engine's input with its orders going to the real weapons manager, the
// player character with its camera 1 m above the ground, the HUD, an
// ammunition backpack of one type) and physics for the camera's aim ray.
// Firearms are made in code below the camera, with a muzzle 0.5 m ahead of
// it and a sound source; fire goes in as the left button, so every shot
// passes the input manager's update in the real frame loop. The projectile
// template counts the copies made of it, with the direction each leaves in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kit/health/player_character.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/projectile.h"
#include "kit/weapons/shell.h"
#include "kit/weapons/weapons_manager.h"
#include "support/rig_fixture.h"

namespace kit_testing {

// On a projectile template: each copy notes where it points when it is made.
class ShotProbe : public engine::Component {
public:
    void Created() override { Directions().push_back(GetTransform().Forward()); }
    static std::vector<engine::Vec3>& Directions() {
        static std::vector<engine::Vec3> directions;
        return directions;
    }
    static void Describe(engine::ClassBuilder<ShotProbe>&) {}
};

// On a shell template: counts the copies.
class ShellProbe : public engine::Component {
public:
    void Created() override { ++Made(); }
    static int& Made() {
        static int made = 0;
        return made;
    }
    static void Describe(engine::ClassBuilder<ShellProbe>&) {}
};

// A weapon that is no firearm.
class TestMelee : public Tarrow::WeaponBase {
public:
    static void Describe(engine::ClassBuilder<TestMelee>& c) { c.Inherit<Tarrow::WeaponBase>(); }
};

class WeaponTest : public RigTest {
protected:
    static constexpr engine::Vec3 kMuzzle{0.2f, -0.2f, 0.5f};  // in the camera's space

    WeaponTest();
    // Every test leaves the log as it found it: a test that expects lines reads and clears them.
    void TearDown() override { EXPECT_EQ(log.Texts(), std::vector<std::string>{}); }

    // A firearm `name` below the camera, set up by `configure` before its
    // creation step: infinite ammunition off, 32 a magazine, slot 0 loaded
    // with 32 of type 0, firing the counting projectile (with a shell).
    template <class T = Tarrow::Firearms>
    T& MakeWeapon(const std::string& name, const std::function<void(T&)>& configure = {}) {
        engine::SceneObject& o = Create(name, &camera->GetTransform());
        o.SetActive(false);
        engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
        source.playOnCreation = false;
        T& weapon = o.AddComponent<T>();
        engine::SceneObject& muzzle = Create(name + "Muzzle", &o.GetTransform());
        muzzle.GetTransform().SetLocalPosition(kMuzzle);
        weapon.projectileOuter = &muzzle.GetTransform();
        if constexpr (std::is_base_of_v<Tarrow::Firearms, T>) {
            weapon.projectiles[0].currentAmmo = 32;
            weapon.projectiles[0].projectileObject = bullet;
            weapon.shellOuter = &muzzle.GetTransform();
        }
        if (configure) configure(weapon);
        o.SetActive(true);
        return weapon;
    }
    // The weapons manager below the camera with one slot per weapon (each
    // available and Standart unless `slots` says otherwise); steps one frame.
    Tarrow::WeaponsManager& MakeManager(const std::vector<Tarrow::WeaponBase*>& weapons,
                                        const std::function<void(Tarrow::WeaponsManager&)>& configure = {});

    engine::AudioClip& Clip(const std::string& name, float length);
    // A wall of `layer` across the view, its near face `distance` ahead of the camera.
    engine::SceneObject& Wall(float distance, int layer = 0);

    void HoldFire() { input.PointerDown(0); }
    void ReleaseFire() { input.PointerUp(0); }
    // Steps while `busy` holds, at most `limit` frames.
    void StepWhile(bool (*busy)(), int limit = 600) {
        for (int i = 0; i < limit && busy(); ++i) Step();
    }
    // Frames stepped from now, after each of which `count` grew.
    std::vector<int> FramesWhere(int frames, const std::function<int()>& count, float dt = 1.0f / 60.0f);
    static int Shots() { return static_cast<int>(ShotProbe::Directions().size()); }
    static int Shells() { return ShellProbe::Made(); }
    std::string Loaded() const { return hud.weaponInformer.currentAmmoText->text; }
    std::string Stock() const { return hud.weaponInformer.allAmmoText->text; }

    engine::PhysicsWorld& physics;
    Tarrow::HudElements& hud;
    engine::SceneObject* body = nullptr;
    Tarrow::PlayerCharacter* player = nullptr;
    Tarrow::PlayerCamera* camera = nullptr;
    Tarrow::AmmoBackpack* backpack = nullptr;
    engine::SceneObject* weaponsObject = nullptr;
    Tarrow::Projectile* bullet = nullptr;  // a template
    Tarrow::Shell* shell = nullptr;        // a template
    std::vector<engine::Sprite> sprites =
        std::vector<engine::Sprite>(5);  // ammo icon, then the modes' sprites
};

}  // namespace kit_testing
