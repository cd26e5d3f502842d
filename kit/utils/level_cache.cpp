/*
 * Finds or makes the root and hangs objects under it. The kept reference is checked on each move
 * against the runtime of the object being moved.
 */
#include "kit/utils/level_cache.h"

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"

namespace Tarrow {

engine::Ref<engine::Transform> LevelCache::m_cache;
const bool LevelCache::m_resetRegistered = engine::ProcessState::OnReset([] { m_cache.Reset(); });

engine::Transform& LevelCache::Cache(engine::Runtime& runtime) {
    engine::Transform* root = m_cache.Get();
    // A root of another runtime (a test's earlier one) is no root of this scene.
    if (!root || root->GetObject().GetRuntime() != &runtime || root->GetObject().IsDestroyScheduled()) {
        // A root already due for destruction counts as missing too, or objects parked now would go
        // with it.
        root = &runtime.CreateObject("Tarrow_LevelCache").GetTransform();
        m_cache = root;
    }
    return *root;
}

engine::SceneObject& LevelCache::MoveToCache(engine::SceneObject& object) {
    engine::Runtime* runtime = object.GetRuntime();
    if (!runtime) return object;
    engine::Transform& root = Cache(*runtime);
    // The root must not become its own parent.
    if (&root != &object.GetTransform()) object.GetTransform().SetParent(&root, true);
    return object;
}

}  // namespace Tarrow
