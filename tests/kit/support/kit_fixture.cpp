/*
 * Finds the level-cache root by name, then searches only its direct children, so deeper objects
 * are neither found nor counted.
 */
#include "support/kit_fixture.h"

#include "engine/core/runtime.h"

namespace kit_testing {

engine::SceneObject* CacheRoot(const engine::Runtime& runtime) {
    return runtime.FindObject("Tarrow_LevelCache");
}

engine::SceneObject* Cached(const engine::Runtime& runtime, std::string_view name) {
    engine::SceneObject* root = CacheRoot(runtime);
    if (!root) return nullptr;
    const engine::Transform& t = root->GetTransform();
    // With duplicate names, the first child in order wins.
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (t.Child(i).GetObject().Name() == name) return &t.Child(i).GetObject();
    return nullptr;
}

int CachedCount(const engine::Runtime& runtime, std::string_view name) {
    const engine::SceneObject* root = CacheRoot(runtime);
    int n = 0;
    // The root test comes first, so a null root ends the loop with n at 0.
    for (size_t i = 0; root && i < root->GetTransform().ChildCount(); ++i)
        n += root->GetTransform().Child(i).GetObject().Name() == name;
    return n;
}

}  // namespace kit_testing
