// TimerForActiveBomb: activates its object once the application (not the
// game, not the scene) has run for 300 seconds. After that, every load of
// the scene activates it in its first frame.
#pragma once

#include "engine/core/scene_object.h"

class TimerForActiveBomb : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Bomb;

    void Frame() override;

    static void Describe(engine::ClassBuilder<TimerForActiveBomb>& c);
};
