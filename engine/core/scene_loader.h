// SceneLoader: an operation that scene data binds to a button to load a
// scene of the build list by name ("Load"), so that a menu can offer any
// scene without code of its own. An unknown name is logged with the build
// list when the button is pressed, and the running scene stays.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class SceneLoader : public Component {
public:
    std::string sceneName;

    void Load();

    static void Describe(ClassBuilder<SceneLoader>& c);
};

}  // namespace engine
