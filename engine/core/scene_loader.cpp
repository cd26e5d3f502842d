/*
 * Passes the component's sceneName to the runtime, which loads that scene at the end of the frame.
 */
#include "engine/core/scene_loader.h"

#include "engine/core/runtime.h"

namespace engine {

void SceneLoader::Load() {
    GetRuntime().LoadScene(sceneName);
}

void SceneLoader::Describe(ClassBuilder<SceneLoader>& c) {
    c.Name("SceneLoader");
    c.Field("sceneName", &SceneLoader::sceneName);
    c.Operation("Load", &SceneLoader::Load);
}

ENGINE_REGISTER_CLASS(SceneLoader);

}  // namespace engine
