/*
 * Turns touch offsets into pitch and yaw that are accumulated in rotX and rotY and written whole
 * to the camera. Started seeds both from the camera's current angles, so the first drag continues
 * from that view.
 */
#include "game/player/toch_pad.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"

ENGINE_REGISTER_CLASS(TochPad);

void TochPad::Describe(engine::ClassBuilder<TochPad>& c) {
    c.Field("speed", &TochPad::speed);
    c.Field("dir", &TochPad::dir);
    c.Field("cam", &TochPad::cam);
}

void TochPad::Started() {
    const engine::Vec3 e = cam->GetTransform().EulerAngles();
    rotX = e.x;
    rotY = e.y;
}

void TochPad::PhysicsStep() {
    engine::Runtime& rt = GetRuntime();
    const float s = rt.GetTime().Delta();
    const float k = speed * dir;
    for (const engine::Touch& t : rt.GetService<engine::Input>().Touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
                initTouch = t;
                break;
            case engine::TouchPhase::Moved: {
                const engine::Vec2 start = initTouch.position, now = t.position;
                // The offset acts as a speed, added again each step the touch moves. With the
                // defaults k is -0.5, so a y offset of 100 pixels over a 0.02 s step lowers rotX
                // by 1 degree.
                rotX = rotX - (start.y - now.y) * s * k;
                rotY = rotY + (start.x - now.x) * s * k;
                // Only the pitch is limited; the yaw may grow past a full turn.
                rotX = std::clamp(rotX, -60.0f, 60.0f);
                cam->GetTransform().SetEulerAngles({rotX, rotY, 0});
                break;
            }
            case engine::TouchPhase::Ended:
                initTouch = engine::Touch{};
                break;
            default:
                break;
        }
    }
}
