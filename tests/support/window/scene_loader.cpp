/*
 * Turns a Load call bound in scene data into a scene request to the runtime.
 */
#include "support/window/scene_loader.h"

#include "engine/core/runtime.h"

namespace testing_support {

void SceneLoader::Load() {
    // A name wins over the index: with sceneIndex 2 and sceneName "Menu", "Menu" is requested.
    if (sceneName.empty())
        GetRuntime().LoadScene(sceneIndex);
    else
        GetRuntime().LoadScene(sceneName);
}

void SceneLoader::Describe(engine::ClassBuilder<SceneLoader>& c) {
    c.Name("SceneLoader");
    c.Field("sceneIndex", &SceneLoader::sceneIndex).Field("sceneName", &SceneLoader::sceneName);
    c.Operation("Load", &SceneLoader::Load);
}

}  // namespace testing_support

ENGINE_REGISTER_CLASS(testing_support::SceneLoader);
