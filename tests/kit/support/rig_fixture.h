// Fixture for the kit's player rig: a runtime with the input service and the
// rig's data resources (the shipped input database, settings at their
// initial values; support/rig_project.h), the weapon orders of the input
// manager recorded in place of a weapons manager, and an input manager made
// with its fields set before its creation step.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "kit/hud/hud_elements.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "kit/weaponview/weapon_orders.h"
#include "support/kit_fixture.h"
#include "support/rig_project.h"

namespace kit_testing {

class RigTest : public KitTest {
protected:
    struct Order {
        Tarrow::EWeaponOrder order;
        int slot;
    };

    // `extra`: files that the rig's project adds or replaces.
    explicit RigTest(const ProjectFiles& extra = {})
        : input(runtime.AddService<engine::Input>(runtime)), project(runtime, extra) {
        orders.clear();
        Tarrow::WeaponOrders::send = [](engine::Runtime&, Tarrow::EWeaponOrder order, int slot) {
            orders.push_back({order, slot});
        };
    }

    // An input manager on "Rig", set up by `setUp` before it is created.
    Tarrow::TarrowInputManager& MakeInputManager(
        Tarrow::EUpdateType type = Tarrow::EUpdateType::EveryFrame,
        const std::function<void(Tarrow::TarrowInputManager&)>& setUp = {}) {
        engine::SceneObject& rig = Create("Rig");
        rig.SetActive(false);
        auto& manager = rig.AddComponent<Tarrow::TarrowInputManager>();
        manager.updateType = type;
        if (setUp) setUp(manager);
        rig.SetActive(true);
        return manager;
    }

    // A HUD with its five crosshair rectangles (each with its image), the
    // hit marker, the weapon panel's texts and images, a health panel 200
    // units wide, a red pain screen with its pointer, and a swaying part
    // that holds them; `setUp` sets fields before the HUD's set-up runs.
    Tarrow::HudElements& MakeHud(const std::function<void(Tarrow::HudElements&)>& setUp = {}) {
        engine::SceneObject& hud = Create("Hud");
        hud.SetActive(false);
        auto& h = hud.AddComponent<Tarrow::HudElements>();
        engine::Transform& sway = Create("Sway", &hud.GetTransform()).GetTransform();
        sway.GetObject().AddComponent<engine::UiRect>();
        h.rotationElements = &sway;
        const auto image = [this, &sway](const char* name) {
            engine::SceneObject& o = Create(name, &sway);
            o.AddComponent<engine::UiRect>();
            return &o.AddComponent<engine::Image>();
        };
        const auto rect = [&image](const char* name) { return image(name)->Rectangle(); };
        h.crosshair.pointRT = rect("Point");
        h.crosshair.upRT = rect("Up");
        h.crosshair.downRT = rect("Down");
        h.crosshair.leftRT = rect("Left");
        h.crosshair.rightRT = rect("Right");
        h.crosshair.damageIndicator = image("HitMarker");
        const auto text = [this, &sway](const char* name) {
            return &Create(name, &sway).AddComponent<engine::Text>();
        };
        h.weaponInformer.allAmmoText = text("AllAmmo");
        h.weaponInformer.currentAmmoText = text("CurrentAmmo");
        h.weaponInformer.ammoIcon = image("AmmoIcon");
        h.weaponInformer.shootingModeIcon = image("ModeIcon");
        engine::UiRect* panel = rect("HealthPanel");
        panel->sizeOffset = {200, 20};
        h.healthBar.healthPanel = panel;
        h.healthBar.healthText = text("HealthText");
        h.healthBar.painScreen = image("PainScreen");
        h.healthBar.painPointer = image("PainPointer");
        h.healthBar.painColor = engine::Color::Red();
        if (setUp) setUp(h);
        hud.SetActive(true);
        return h;
    }

    // A player camera (with its camera) on "Camera", under `parent` if given.
    Tarrow::PlayerCamera& MakeCamera(engine::Transform* parent = nullptr) {
        engine::SceneObject& o = Create("Camera", parent);
        o.AddComponent<engine::Camera>();
        return o.AddComponent<Tarrow::PlayerCamera>();
    }

    // The key goes down in one frame and up in the next.
    void Tap(engine::Key key) {
        input.PressKey(key);
        Step();
        input.ReleaseKey(key);
        Step();
    }

    static int Count(Tarrow::EWeaponOrder order) {
        int n = 0;
        for (const Order& o : orders) n += o.order == order;
        return n;
    }

    engine::Input& input;
    RigProject project;
    static inline std::vector<Order> orders;
};

}  // namespace kit_testing
