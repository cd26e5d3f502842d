// SceneLoader: a component whose Load operation (bound from scene data,
// e.g. to a button's onClick) requests a scene by name, or by index when
// no name is given. Unknown scenes are logged by the runtime. Only the window
// tests' scenes use it, so only their build of the executable links it.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace testing_support {

class SceneLoader : public engine::Component {
public:
    int sceneIndex = 0;
    std::string sceneName;

    void Load();

    static void Describe(engine::ClassBuilder<SceneLoader>& c);
};

}  // namespace testing_support
