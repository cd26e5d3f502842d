// HitOnFrame: hands one impact to the damage handler of `target`, from
// `source`, on the given frame, so that a window scene can show what a hit
// does to the kit's HUD. Only the window tests' scenes use it, so only their
// build of the executable links it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace testing_support {

class HitOnFrame : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> source;
    float damage = 10;
    int frame = 1;  // counted from this component's first frame

    void Frame() override;
    static void Describe(engine::ClassBuilder<HitOnFrame>& c);

private:
    int m_frames = 0;
};

}  // namespace testing_support
