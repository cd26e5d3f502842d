// BombShowTrigger: a trigger volume near the spawn machine that shows the
// bomb button while the player is inside it.
#pragma once

#include "engine/core/scene_object.h"

class BombShowTrigger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bomb;  // the bomb button

    void TriggerEnter(engine::Collider& other) override;
    void TriggerLeave(engine::Collider& other) override;

    static void Describe(engine::ClassBuilder<BombShowTrigger>& c);
};
