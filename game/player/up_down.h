// UpDown: the level's "down" and "up" stance buttons. Each press sets the
// height of `cam`'s local scale outright (0.5 or 1.5) and takes its width
// and depth from this component's own object, not from `cam`.
#pragma once

#include "engine/core/scene_object.h"

class UpDown : public engine::Component {
public:
    engine::Ref<engine::Transform> cam;

    void Downplayer();
    void Upplayer();

    static void Describe(engine::ClassBuilder<UpDown>& c);
};
