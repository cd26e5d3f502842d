// Walks over a part of the scene tree.
#pragma once

#include <cstddef>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Tarrow {

// Calls visit(o) for `object` and every object below it, parents first,
// depth first; an object whose own active flag is clear is skipped with all
// below it. The objects' active-in-scene state is not asked: during an
// activation a parent's components run before its children count as active.
template <class F>
void ForEachActiveSelfBelow(engine::SceneObject& object, F&& visit) {
    if (!object.ActiveSelf()) return;
    visit(object);
    const engine::Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) ForEachActiveSelfBelow(t.Child(i).GetObject(), visit);
}

}  // namespace Tarrow
