// KitProbe: writes the first-person rig's state to the log at info level
// every `every` frames, counted from its first frame, so that a window test
// can follow what the window's input did to the scene:
//   "KitProbe frame 40: yaw 12.5, target health 75, ammo 9, paused 0, menu 0"
// The yaw is the world heading of `view` in [0, 360); the target's health is
// that of its IHealth; the ammunition is what the firearm on `weapon` has
// loaded (-1 where one of them is missing). Only the window tests' scenes use
// it, so only their build of the executable links it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace testing_support {

class KitProbe : public engine::Component {
public:
    engine::Ref<engine::Transform> view;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> weapon;
    int every = 10;

    void Frame() override;
    static void Describe(engine::ClassBuilder<KitProbe>& c);

private:
    int m_frames = 0;
};

}  // namespace testing_support
