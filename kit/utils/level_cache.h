// LevelCache: the one root object per scene, "Tarrow_LevelCache", under
// which the kit parks the objects it creates at run time (timer objects,
// shells, debris, effects). The root is made on demand in the running scene,
// so a scene change takes it away with everything under it; the next use
// makes a fresh one.
#pragma once

#include <concepts>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Tarrow {

class LevelCache {
public:
    // Makes the object a child of the root, keeping its world pose. A
    // dormant object (a template) is left where it is.
    static engine::SceneObject& MoveToCache(engine::SceneObject& object);
    template <class C>
    requires std::derived_from<C, engine::Component>
    static C& MoveToCache(C& component) {
        MoveToCache(component.GetObject());
        return component;
    }

private:
    // The root of the runtime's running scene, made when there is none.
    static engine::Transform& Cache(engine::Runtime& runtime);
    static engine::Ref<engine::Transform> m_cache;
    static const bool m_resetRegistered;
};

}  // namespace Tarrow
