/*
 * Switches a transform between two fixed heights; since each press assigns the height instead of
 * multiplying it, repeated presses change nothing further. The cam reference must be set before
 * either operation is called.
 */
#include "game/player/up_down.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(UpDown);

void UpDown::Describe(engine::ClassBuilder<UpDown>& c) {
    c.Field("cam", &UpDown::cam);
    c.Operation("Downplayer", &UpDown::Downplayer);
    c.Operation("Upplayer", &UpDown::Upplayer);
}

void UpDown::Downplayer() {
    GetRuntime().GetLog().Info("down");
    const engine::Vec3 own = GetTransform().LocalScale();
    cam->SetLocalScale({own.x, 0.5f, own.z});
}

void UpDown::Upplayer() {
    GetRuntime().GetLog().Info("up");
    const engine::Vec3 own = GetTransform().LocalScale();
    cam->SetLocalScale({own.x, 1.5f, own.z});
}
