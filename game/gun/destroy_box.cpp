#include "game/gun/destroy_box.h"

#include "engine/core/runtime.h"
#include "engine/math/format.h"

ENGINE_REGISTER_CLASS(destroy_Box);

void destroy_Box::Describe(engine::ClassBuilder<destroy_Box>& c) {
    c.Field("particle", &destroy_Box::particle);
    c.Field("audiosur", &destroy_Box::audiosur);
    c.Field("damageBox", &destroy_Box::damageBox);
    c.Field("gameobj", &destroy_Box::gameobj);
    c.Operation("ShootObjevt", &destroy_Box::ShootObjevt);
}

void destroy_Box::Frame() {
    engine::Runtime& rt = GetRuntime();
    const float now = static_cast<float>(rt.GetTime().unscaledTime);
    rt.GetLog().Info(engine::FormatFloat(now));
    if (now >= 5.0f && now <= 5.3f) {
        engine::SceneObject& source = particle->GetObject();
        rt.Copy(source, gameobj->Position(), source.GetTransform().Rotation());
        particle->Play();
        audiosur->Play();
    }
}
