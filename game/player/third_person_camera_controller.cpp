/*
 * Keeps a camera facing its target late in each frame and, as a separate bound operation, moves it
 * relative to a wall that stands in between. The frame step needs no wall state: the two paths
 * meet only in the camera's own transform and in target. ViewObstructed remembers the last wall it
 * found in Obstruction, which starts out as the target itself.
 */
#include "game/player/third_person_camera_controller.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/math/format.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"

ENGINE_REGISTER_CLASS(ThirdPersonCameraController);
ENGINE_REGISTER_CLASS(CameraSeethroughwall);

void ThirdPersonCameraController::Describe(engine::ClassBuilder<ThirdPersonCameraController>& c) {
    c.Field("RotationSpeed", &ThirdPersonCameraController::RotationSpeed);
    c.Field("target", &ThirdPersonCameraController::target);
    c.Field("Player", &ThirdPersonCameraController::Player);
    c.Field("touch", &ThirdPersonCameraController::touch);
    c.Field("Obstruction", &ThirdPersonCameraController::Obstruction);
    c.Field("zoomSpeed", &ThirdPersonCameraController::zoomSpeed);
    c.Operation("ViewObstructed", &ThirdPersonCameraController::ViewObstructed);
}

void ThirdPersonCameraController::Started() {
    Obstruction = target;
}

void ThirdPersonCameraController::LateFrame() {
    engine::Transform& self = GetTransform();
    GetRuntime().GetLog().Info(engine::FormatFloat(self.Rotation().x));
    // This is a quaternion component, not degrees: for a pure pitch it is the sine of half the
    // angle, so 0.25 is about 29 degrees and -0.1 about -11.5.
    const float x = self.Rotation().x;
    if (x > 0.25f || x < -0.1f) self.Rotate(engine::Vec3(1, 1, 0), engine::Space::Self);
    if (engine::Transform* t = target.Get()) self.LookAt(t->Position(), engine::kUp);
    // Nothing sets MouseX or MouseY, so this turn is the identity; kept for scenes that do.
    self.Rotate(engine::Vec3(MouseY, std::clamp(MouseX, -50.0f, 50.0f), 0), engine::Space::Self);
}

void ThirdPersonCameraController::ViewObstructed() {
    engine::Runtime& rt = GetRuntime();
    engine::Transform& self = GetTransform();
    // Target must be set before this operation runs; unlike LateFrame, it is dereferenced here
    // without a test.
    const engine::Vec3 toTarget = target->Position() - self.Position();
    engine::RayHit hit;
    if (!rt.GetService<engine::PhysicsWorld>().RayCast(self.Position(), toTarget, hit, 4.4f)) return;
    if (hit.transform->GetObject().Name() != "wall") return;
    Obstruction = hit.transform;
    auto& renderer =
        engine::Require(Obstruction->GetObject().GetComponent<engine::Renderer>(), "renderer on the wall");
    renderer.shadowCasting = engine::ShadowCasting::ShadowsOnly;
    const float dt = rt.GetTime().frameDelta;
    const float toWall = glm::distance(Obstruction->Position(), self.Position());
    const float toTargetNow = glm::distance(self.Position(), target->Position());
    // With the wall 3.5 away and the target 4 away, the camera moves forward by zoomSpeed * dt,
    // which is 0.04 for a speed of 2 and a frame of 0.02 s. Otherwise the wall is drawn again and
    // the camera backs off while the target is nearer than 4.4.
    if (toWall >= 3 && toTargetNow >= 1.5f) {
        self.Translate(engine::kForward * (zoomSpeed * dt), engine::Space::Self);
    } else {
        renderer.shadowCasting = engine::ShadowCasting::On;
        if (toTargetNow < 4.4f) self.Translate(-engine::kForward * (zoomSpeed * dt), engine::Space::Self);
    }
}
