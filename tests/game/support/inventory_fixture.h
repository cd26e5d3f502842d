// Test fixture for the inventory and the bomb objective: the game fixture
// with ground and player, a walker that pushes the player's body the way the
// character controls would, static pick-ups, UI buttons bound to scene
// operations, and an inventory panel with its slots laid out as the level has
// them.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/texture.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/slots.h"
#include "support/game_fixture.h"

namespace testing_support {

// Sets the horizontal velocity of its object's body before every physics
// step; gravity keeps the vertical part.
class Walker : public engine::Component {
public:
    engine::Vec3 walk{0};
    void PhysicsStep() override {
        auto& body = engine::Require(GetComponent<engine::RigidBody>(), "RigidBody");
        const engine::Vec3 v = body.Velocity();
        body.SetVelocity({walk.x, v.y, walk.z});
    }
};

class InventoryTest : public GameTest {
protected:
    InventoryTest() : ground(MakeGround()), player(MakePlayer()), walker(player.AddComponent<Walker>()) {}

    // Walks the player at `velocity` (metres per second) for `seconds`, then stops it.
    void Walk(engine::Vec3 velocity, float seconds) {
        walker.walk = velocity;
        Simulate(seconds);
        walker.walk = engine::Vec3(0);
    }

    engine::Texture& Icon(std::string name) { return runtime.Assets().Add<engine::Texture>(std::move(name)); }

    // A collectable world object: a solid 1 m box resting on the ground at (x, z).
    engine::SceneObject& MakeItem(std::string name, float x, float z, engine::Texture& icon) {
        auto& o = Create(std::move(name));
        o.GetTransform().SetPosition({x, 0.5f, z});
        o.AddComponent<engine::BoxCollider>();
        o.AddComponent<item>().icon = &icon;
        return o;
    }

    // A clickable UI element (an image catches the pointer) whose button calls
    // `operation` of `className` on `target`.
    engine::Button& MakeButton(std::string name, engine::Vec2 min, engine::Vec2 size,
                               engine::SceneObject& target, std::string className, std::string operation,
                               engine::Transform* parent = nullptr) {
        auto& r = AddRect(std::move(name), min, size, parent);
        r.GetObject().AddComponent<engine::Image>();
        auto& b = r.GetObject().AddComponent<engine::Button>();
        b.onClick.Add(target, std::move(className), std::move(operation));
        return b;
    }

    void Click(engine::Vec2 at) {
        PressAt(at);
        ReleaseAt(at);
    }

    // The level's inventory: a closed panel along the bottom of the screen
    // holding `count` slots, 100 px apart, each a raw image with a Slots
    // behaviour and a button bound to its ChangeWeapon; a bag button in the
    // top right corner; the Inventory on the player.
    Inventory& MakeInventory(int count, bool panelOpen = false) {
        auto& panel = AddRect("InventoryPanel", {0, 0}, {800, 120});
        holder = &AddRect("SlotHolder", {0, 10}, {800, 100}, &panel.GetTransform()).GetObject();
        for (int i = 0; i < count; ++i) {
            auto& s = AddRect("Slot" + std::to_string(i), {100.0f * static_cast<float>(i) + 5, 5}, {90, 90},
                              &holder->GetTransform());
            s.GetObject().AddComponent<engine::RawImage>();
            slots.push_back(&s.GetObject().AddComponent<Slots>());
            s.GetObject().AddComponent<engine::Button>().onClick.Add(s.GetObject(), "Slots", "ChangeWeapon");
        }
        panel.GetObject().SetActive(panelOpen);
        auto& inv = player.AddComponent<Inventory>();
        inv.inventory = panel.GetObject();
        inv.slotHolder = *holder;
        inv.inventoryEnable = panelOpen;
        MakeButton("Bag", {700, 500}, {80, 80}, player, "Inventory", "BagIcon");
        return inv;
    }
    static engine::Vec2 SlotCentre(int i) { return {100.0f * static_cast<float>(i) + 50, 60}; }
    static engine::Vec2 BagCentre() { return {740, 540}; }

    // The icon slot i puts on screen.
    const engine::Texture* Shown(int i) const {
        return slots[static_cast<size_t>(i)]->GetComponent<engine::RawImage>()->texture.Get();
    }
    const engine::SceneObject* Held(int i) const { return slots[static_cast<size_t>(i)]->item.Get(); }

    engine::SceneObject& ground;
    engine::SceneObject& player;
    Walker& walker;
    engine::SceneObject* holder = nullptr;
    std::vector<Slots*> slots;
};

}  // namespace testing_support
