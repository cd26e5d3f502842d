// Fixture for the first-person weapon view: the player rig as the view sees
// it (the input manager over the shipped input database, a player whose camera
// carries the main camera at 60 degrees and a second one at 50, a HUD with a
// crosshair) and a weapon hanging below the camera: weapon object (a
// firearm, unless asked otherwise), pivot, and the model with its clip
// player and view. Look input goes in as pointer moves and zoom as the
// right button, so every value reaches the view through the input manager
// in the real frame loop; a look turner turns the camera by the published
// look values, as the player controller does.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "kit/hud/hud_elements.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "support/kit_fixture.h"
#include "support/rig_project.h"
#include "support/test_health.h"

namespace kit_testing {

// Turns the camera by the look input of this frame: yaw by lookHorizontal,
// pitch against lookVertical, in degrees per frame.
class LookTurner : public engine::Component {
public:
    void Frame() override {
        yaw += Tarrow::TarrowInputManager::lookHorizontal();
        pitch -= Tarrow::TarrowInputManager::lookVertical();
        GetTransform().SetLocalEulerAngles({pitch, yaw, 0});
    }
    static void Describe(engine::ClassBuilder<LookTurner>&) {}
    float yaw = 0, pitch = 0;
};

class WeaponViewTest : public KitTest {
protected:
    static constexpr engine::Vec3 kPivot{0.1f, -0.15f, 0.3f};
    static constexpr float kMainFov = 60, kSecondFov = 50;

    // The engine's pointer-motion axes ("LookX", "LookY", which the shipped
    // input database reads as the look) give this much per pixel.
    static constexpr float kLookPerPixel = 0.1f;

    WeaponViewTest() : input(runtime.AddService<engine::Input>(runtime)), project(runtime) {
        input.SetScreenSize(800, 600);
        // The pointer's first position is not a move of it.
        input.SetPointer(m_pointer);
        Step();
        Create("Input").AddComponent<Tarrow::TarrowInputManager>();
        MakeHud();
        engine::SceneObject& player = Create("Player");
        player.AddComponent<TestCharacter>().player = true;
        camera = &Create("Camera", &player.GetTransform());
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>().fieldOfView = kMainFov;
        engine::SceneObject& weaponCamera = Create("WeaponCamera", &camera->GetTransform());
        secondCamera = &weaponCamera.AddComponent<engine::Camera>();
        secondCamera->fieldOfView = kSecondFov;
        camera->AddComponent<Tarrow::PlayerCamera>().m_secondCamera = secondCamera;
        turner = &camera->AddComponent<LookTurner>();
        Tarrow::FirstPersonController::isGrounded = true;
    }

    // The weapon below the camera, its view set up by `configure` before it
    // is created. Call once per test, before the first step.
    Tarrow::FirstPersonWeaponSway& MakeWeapon(
        const std::function<void(Tarrow::FirstPersonWeaponSway&)>& configure = {}, bool withFirearm = true) {
        engine::SceneObject& weapon = Create("Rifle", &camera->GetTransform());
        weapon.SetActive(false);
        if (withFirearm) {
            firearm = &weapon.AddComponent<Tarrow::Firearms>();
            // A firearm without a muzzle or an owner says so in the log.
            firearm->projectileOuter = &Create("Muzzle", &weapon.GetTransform()).GetTransform();
        }
        pivot = &Create("Pivot", &weapon.GetTransform()).GetTransform();
        pivot->SetLocalPosition(kPivot);
        model = &Create("Model", pivot);
        clips = &model->AddComponent<engine::ClipPlayer>();
        view = &model->AddComponent<Tarrow::FirstPersonWeaponSway>();
        if (configure) configure(*view);
        weapon.SetActive(true);
        return *view;
    }

    // Frames of look input in degrees per frame (pointer moves, since the
    // shipped bindings read the pointer's move as the look axes).
    void Look(float horizontal, float vertical, int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            m_pointer += engine::Vec2(horizontal, vertical) / kLookPerPixel;
            input.SetPointer(m_pointer);
            Step(1, dt);
        }
    }
    void HoldZoom() { input.PointerDown(1); }
    void ReleaseZoom() { input.PointerUp(1); }
    // Steps until the zoom routine has arrived (at most `limit` frames); the frames taken.
    int StepWhileZooming(int limit = 600, float dt = 1.0f / 60.0f) {
        int frames = 0;
        while (frames < limit && (frames == 0 || Tarrow::FirstPersonWeaponSway::ironsightZooming())) {
            Step(1, dt);
            ++frames;
        }
        return frames;
    }

    // The pivot's signed local yaw, in (-180, 180].
    float PivotYaw() const { return Signed(pivot->LocalEulerAngles().y); }
    // The angle between the weapon's and the view's forward directions.
    float AngleOffView() const {
        return engine::math::Angle(pivot->Forward(), camera->GetTransform().Forward());
    }
    bool PointShown() const { return crosshair.pointRT->GetObject().ActiveSelf(); }
    bool LinesShown() const { return crosshair.upRT->GetObject().ActiveSelf(); }
    float CrosshairGap() const { return crosshair.upRT->anchoredPosition.y; }

    engine::Input& input;
    RigProject project;
    engine::SceneObject* camera = nullptr;
    engine::Camera* secondCamera = nullptr;
    LookTurner* turner = nullptr;
    Tarrow::HudElements::Crosshair crosshair;
    Tarrow::Firearms* firearm = nullptr;
    engine::Transform* pivot = nullptr;
    engine::SceneObject* model = nullptr;
    engine::ClipPlayer* clips = nullptr;
    Tarrow::FirstPersonWeaponSway* view = nullptr;

    engine::Camera& MainCamera() const { return *camera->GetComponent<engine::Camera>(); }

private:
    void MakeHud() {
        engine::SceneObject& hud = Create("Hud");
        hud.SetActive(false);
        auto rect = [&](const char* name) {
            return &Create(name, &hud.GetTransform()).AddComponent<engine::UiRect>();
        };
        crosshair = {rect("Point"), rect("Up"), rect("Down"), rect("Left"), rect("Right")};
        hud.AddComponent<Tarrow::HudElements>().crosshair = crosshair;
        hud.SetActive(true);
        Tarrow::HudElements::SetActive(true);
    }

    engine::Vec2 m_pointer{400, 300};
};

}  // namespace kit_testing
