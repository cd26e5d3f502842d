// Fixture for pick-ups: the weapons' rig with pick-up objects in the
// camera's aim (a tagged box collider, 1 m ahead unless placed otherwise),
// the use action as the E key through the input manager, and the crosshair
// point's prompts recorded in the order they were shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "kit/weapons/pickup.h"
#include "kit/weapons/pickup_aim.h"
#include "support/weapon_fixture.h"

namespace kit_testing {

class PickupTest : public WeaponTest {
protected:
    PickupTest() {
        Prompts().clear();
        Tarrow::PickupAim::showPointSprite = [](Tarrow::ECrosshairMode mode) { Prompts().push_back(mode); };
    }
    ~PickupTest() override { Tarrow::PickupAim::showPointSprite = &Tarrow::PickupAim::ShowOnHud; }

    // A pick-up on the camera's axis, `distance` ahead of it, set up by `configure` before its creation.
    Tarrow::Pickup& MakePickup(const std::string& name, Tarrow::EPickupType type, float distance = 1,
                               const std::function<void(Tarrow::Pickup&)>& configure = {}) {
        engine::SceneObject& o = Create(name);
        o.SetActive(false);
        o.GetTransform().SetPosition({0, 1, distance});
        Tagged(o);
        auto& pickup = o.AddComponent<Tarrow::Pickup>();
        pickup.pickupType = type;
        if (configure) configure(pickup);
        o.SetActive(true);
        return pickup;
    }
    // The collider the aim step recognises a pick-up by.
    static void Tagged(engine::SceneObject& o) {
        o.SetTag(Tarrow::Pickup::kTag);
        o.AddComponent<engine::BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    }
    // One press of the use action, then frames enough for a physics step to serve it.
    void Use() {
        input.PressKey(engine::Key::E);
        Step();
        input.ReleaseKey(engine::Key::E);
        Step(3);
    }
    // The one-shot sounds playing under the level cache.
    int OneShotSounds() const { return CachedCount(runtime, "Tarrow_OneShotSound"); }
    static std::vector<Tarrow::ECrosshairMode>& Prompts() {
        static std::vector<Tarrow::ECrosshairMode> shown;
        return shown;
    }
    static Tarrow::ECrosshairMode LastPrompt() {
        return Prompts().empty() ? Tarrow::ECrosshairMode::None : Prompts().back();
    }
};

}  // namespace kit_testing
