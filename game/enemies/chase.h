// Steps that the ordinary and the master zombie share: turning towards the
// player and walking forward each frame, and making a new group member from
// the template.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_particle_player.h"

namespace enemies {

// Turns `self` towards `player` by min(turnRate * dt, 1) of the way (tilting
// too when the player stands higher or lower), then moves it forward by
// speed * dt along the direction it now faces.
void TurnAndWalk(engine::Transform& self, const engine::Transform& player, float turnRate, float speed,
                 float dt);

// Copies `zombie` at `place` with no rotation and turns the copy so that its
// forward axis points at `player`. The copy stays a root object.
engine::SceneObject& SpawnFacing(engine::Runtime& runtime, const engine::SceneObject& zombie,
                                 engine::Vec3 place, const engine::Transform& player);

// One contact step of an attack, after the caller has stopped the zombie:
// "MyAttack" 65, the hurt effect and sound, and the bar drained by 0.00007
// (the image keeps it within [0, 1]). Links are used in that order, so a
// missing one stops the step where it is met. Returns the bar.
engine::Image& AttackStep(engine::Ref<engine::Animator>& anim, engine::Ref<engine::UiParticlePlayer>& effect,
                          engine::Ref<engine::AudioSource>& sound, engine::Ref<engine::Image>& bar);

}  // namespace enemies
