/*
 * Builds a weapon rig out of scene objects. The constructor makes the templates, player, camera
 * and input manager; a test then makes weapons below that camera and passes them to MakeManager.
 * Wall gives them something to aim at, and FramesWhere reports the frames in which a count rose.
 */
#include "support/weapon_fixture.h"

#include "engine/core/runtime.h"

namespace kit_testing {

WeaponTest::WeaponTest() : physics(runtime.AddService<engine::PhysicsWorld>(runtime)), hud(MakeHud()) {
    // RigTest's constructor has just set send to its recorder, so this replaces it and orders
    // stays empty.
    Tarrow::WeaponOrders::send = &Tarrow::WeaponOrders::ToWeaponsManager;
    // The probes count in statics that outlive a test, so copies from earlier tests would
    // otherwise be included.
    ShotProbe::Directions().clear();
    ShellProbe::Made() = 0;
    hud.weaponInformer.SMAutomatic = &sprites[1];
    hud.weaponInformer.SMSingle = &sprites[2];
    hud.weaponInformer.SMDouble = &sprites[3];
    hud.weaponInformer.SMTriple = &sprites[4];

    engine::SceneObject& shellRoot = Dormant("Shell");
    shell = &shellRoot.AddComponent<Tarrow::Shell>();
    shellRoot.AddComponent<ShellProbe>();
    engine::SceneObject& bulletRoot = Dormant("Bullet");
    bullet = &bulletRoot.AddComponent<Tarrow::Projectile>();
    bullet->shellObject = shell;
    bullet->speed = 0;  // counting bullets stay at the muzzle: they never reach what the tests aim at
    bulletRoot.AddComponent<ShotProbe>();

    body = &Create("Player");
    body->SetActive(false);
    player = &body->AddComponent<Tarrow::PlayerCharacter>();
    player->SetMaxHealth(100);
    player->destroyBodyDelay = 60;
    backpack = &body->AddComponent<Tarrow::AmmoBackpack>();
    backpack->ammunition = {{100, 200, &sprites[0]}};
    body->SetActive(true);
    camera = &MakeCamera(&body->GetTransform());
    camera->GetTransform().SetLocalPosition({0, 1, 0});
    camera->hitMask = engine::LayerMask::Of(0);
    MakeInputManager();
}

Tarrow::WeaponsManager& WeaponTest::MakeManager(
    const std::vector<Tarrow::WeaponBase*>& weapons,
    const std::function<void(Tarrow::WeaponsManager&)>& configure) {
    weaponsObject = &Create("Weapons", &camera->GetTransform());
    weaponsObject->SetActive(false);
    weaponsObject->AddComponent<engine::AudioSource>().playOnCreation = false;
    auto& manager = weaponsObject->AddComponent<Tarrow::WeaponsManager>();
    manager.maxWeapons = static_cast<int>(weapons.size());
    for (Tarrow::WeaponBase* weapon : weapons) {
        weapon->GetTransform().SetParent(&weaponsObject->GetTransform(), false);
        manager.weapons.push_back({true, Tarrow::EWeaponType::Standart, weapon, nullptr, nullptr});
    }
    // Runs after the slots are filled, so it can alter them, and before the object is activated.
    if (configure) configure(manager);
    weaponsObject->SetActive(true);
    Step();
    return manager;
}

engine::AudioClip& WeaponTest::Clip(const std::string& name, float length) {
    auto& clip = runtime.Assets().Add<engine::AudioClip>(name);
    clip.length = length;
    return clip;
}

engine::SceneObject& WeaponTest::Wall(float distance, int layer) {
    constexpr float kThickness = 0.1f;
    engine::SceneObject& wall = Create("Wall");
    // Half the thickness is added because the position is the box's centre: distance 2 puts the
    // centre at 2.05 and the near face at 2.
    wall.GetTransform().SetPosition({0, 1, distance + kThickness / 2});
    wall.AddComponent<engine::BoxCollider>().size = {6, 6, kThickness};
    wall.SetLayer(layer);
    return wall;
}

// Frame numbers start at 1, and a frame is listed once however much it adds: readings of 0, 1, 1,
// 3 give {1, 3}.
std::vector<int> WeaponTest::FramesWhere(int frames, const std::function<int()>& count, float dt) {
    std::vector<int> grew;
    for (int i = 1; i <= frames; ++i) {
        const int before = count();
        Step(1, dt);
        if (count() > before) grew.push_back(i);
    }
    return grew;
}

}  // namespace kit_testing
