// ScopeCameraZoom: the scope button toggles the scope overlay, the gun model
// and the main camera's field of view (12 degrees scoped, 40 unscoped).
#pragma once

#include "engine/core/scene_object.h"

class ScopeCameraZoom : public engine::Component {
public:
    engine::Ref<engine::SceneObject> scopewindow;
    engine::Ref<engine::SceneObject> gun;
    bool Scopeshow = false;

    // Bound to the scope button.
    void Scope();

    static void Describe(engine::ClassBuilder<ScopeCameraZoom>& c);
};
