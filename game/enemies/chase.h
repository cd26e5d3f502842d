// Steps that the ordinary and the master zombie share: turning towards the
// player and walking forward each frame, and making a new group member from
// the template.
#pragma once

#include "engine/core/runtime.h"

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

}  // namespace enemies
