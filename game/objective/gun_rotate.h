// GunRotate: the bomb pick-up. It turns one degree per frame about its own
// up axis with an effect beside it; the player's first touch takes the bomb
// (the flag Blast tests), removes the effect and leaves the pick-up turning
// on, invisible and no longer solid.
#pragma once

#include "engine/core/scene_object.h"

class GunRotate : public engine::Component {
public:
    engine::Ref<engine::SceneObject> particleClone;  // the live copy of Particle
    engine::Ref<engine::SceneObject> Particle;       // effect template
    engine::Ref<engine::SceneObject> GunBody;
    engine::Ref<engine::SceneObject> GunBody1;
    engine::Ref<engine::SceneObject> GunBody2;
    bool bomb = false;  // set by the player's touch, never cleared

    void Started() override;
    void Frame() override;
    void CollisionStart(const engine::Collision& collision) override;

    static void Describe(engine::ClassBuilder<GunRotate>& c);
};
