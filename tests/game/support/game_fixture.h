// Test fixture for the game's behaviours: a runtime with every standard
// service (input, UI dispatch, physics, resources, adverts) in frame order,
// an 800 x 600 screen with one canvas, a ground plane, and builders for the
// player character the way the level wires it.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/services/advert.h"
#include "engine/services/full_screen_advert.h"
#include "support/ui_fixture.h"

namespace testing_support {

inline constexpr int kPlayerLayer = 9;

// An advert of the scene's own behind a behaviour's advert link: it only counts.
class CountingAdvert : public engine::FullScreenAdvert {
public:
    void Show() override { ++shows; }
    int shows = 0;
};

class GameTest : public UiTest {
protected:
    GameTest()
        : physics(runtime.AddService<engine::PhysicsWorld>(runtime)),
          resources(runtime.AddService<engine::Resources>(SHOOTER_ASSETS_DIR, &runtime.GetLog())),
          adverts(runtime.AddService<engine::AdvertService>(
              runtime, engine::AdvertSettings::Load(resources).ValueOr({}))) {}

    // A static box whose top face is at y = 0.
    engine::SceneObject& MakeGround(float halfSize = 50) {
        auto& g = Create("Ground");
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<engine::BoxCollider>().size = engine::Vec3(halfSize * 2, 1, halfSize * 2);
        return g;
    }

    // The controller the character motor needs: a "Grounded" state and the
    // motor's parameters.
    engine::AnimatorController& MotorController() {
        if (auto* c = runtime.Assets().Find<engine::AnimatorController>("ThirdPersonController")) return *c;
        auto& c = runtime.Assets().Add<engine::AnimatorController>("ThirdPersonController");
        for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg"})
            c.parameters.push_back({f, engine::ParameterType::Float, 0});
        for (const char* b : {"Crouch", "OnGround", "FireGun"})
            c.parameters.push_back({b, engine::ParameterType::Bool, 0});
        c.states.push_back({"Grounded", 1, 1, true, ""});
        c.states.push_back({"Airborne", 1, 1, true, ""});
        c.transitions.push_back(
            {false, "Grounded", "Airborne", {{"OnGround", engine::ConditionMode::IsFalse, 0}}});
        c.transitions.push_back(
            {false, "Airborne", "Grounded", {{"OnGround", engine::ConditionMode::IsTrue, 0}}});
        c.Loaded();
        return c;
    }

    // The player character: capsule, body, animator and character motor, tagged
    // "Player" on its own layer, standing at `feet`.
    engine::SceneObject& MakePlayer(engine::Vec3 feet = engine::Vec3(0)) {
        auto& p = Create("Player");
        p.SetTag("Player");
        p.SetLayer(kPlayerLayer);
        p.GetTransform().SetPosition(feet);
        auto& capsule = p.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = engine::Vec3(0, 0.9f, 0);
        auto& body = p.AddComponent<engine::RigidBody>();
        body.mass = 60;
        body.continuousCollision = true;
        p.AddComponent<engine::Animator>().controller = &MotorController();
        auto& motor = p.AddComponent<engine::CharacterMotor>();
        motor.gravityMultiplier = 61;  // twice gravity in the air for the 60 kg body
        motor.groundLayers = ~((1u << 2) | (1u << kPlayerLayer));
        return p;
    }

    // A camera tagged "MainCamera" (field of view 60).
    engine::Camera& MakeMainCamera(engine::Transform* parent = nullptr, engine::Vec3 local = {0, 1.6f, -3}) {
        auto& o = Create("Main Camera", parent);
        o.SetTag("MainCamera");
        o.GetTransform().SetLocalPosition(local);
        return o.AddComponent<engine::Camera>();
    }

    engine::PhysicsWorld& physics;
    engine::Resources& resources;
    engine::AdvertService& adverts;
};

}  // namespace testing_support
