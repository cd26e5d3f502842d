#include "game/enemies/chase.h"

#include <algorithm>

#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"

namespace enemies {

void TurnAndWalk(engine::Transform& self, const engine::Transform& player, float turnRate, float speed,
                 float dt) {
    const engine::Quat target = engine::math::LookRotation(player.Position() - self.Position(), engine::kUp);
    const float t = std::min(turnRate * dt, 1.0f);
    self.SetRotation(engine::math::Nlerp(self.Rotation(), target, t));
    self.Translate(engine::Vec3(0, 0, speed * dt), engine::Space::Self);
}

engine::SceneObject& SpawnFacing(engine::Runtime& runtime, const engine::SceneObject& zombie,
                                 engine::Vec3 place, const engine::Transform& player) {
    engine::SceneObject& copy = runtime.Copy(zombie, place, engine::IdentityRotation());
    copy.GetTransform().LookAt(player.Position());
    return copy;
}

engine::Image& AttackStep(engine::Ref<engine::Animator>& anim, engine::Ref<engine::UiParticlePlayer>& effect,
                          engine::Ref<engine::AudioSource>& sound, engine::Ref<engine::Image>& bar) {
    constexpr float kDrain = -0.00007f;  // of a full bar, per contact and physics step
    anim->SetFloat("MyAttack", 65);
    effect->Play();
    sound->Play();
    engine::Image& image = *bar;
    image.SetFillAmount(image.FillAmount() + kDrain);
    return image;
}

}  // namespace enemies
