#include "game/gun/scope_camera_zoom.h"

#include "engine/core/runtime.h"
#include "engine/render/camera.h"

ENGINE_REGISTER_CLASS(ScopeCameraZoom);

void ScopeCameraZoom::Describe(engine::ClassBuilder<ScopeCameraZoom>& c) {
    c.Field("scopewindow", &ScopeCameraZoom::scopewindow);
    c.Field("gun", &ScopeCameraZoom::gun);
    c.Field("Scopeshow", &ScopeCameraZoom::Scopeshow);
    c.Operation("Scope", &ScopeCameraZoom::Scope);
}

void ScopeCameraZoom::Scope() {
    const bool wasShown = Scopeshow;
    Scopeshow = !Scopeshow;
    engine::Camera* main = &engine::Require(engine::Camera::Main(GetRuntime()), "main camera");
    if (wasShown) {
        scopewindow->SetActive(false);
        main->fieldOfView = 40;
        gun->SetActive(true);
    } else {
        scopewindow->SetActive(true);
        main->fieldOfView = 12;
        gun->SetActive(false);
    }
}
