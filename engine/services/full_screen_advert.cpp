/*
 * Passes a scene component's Show() on to the runtime's AdvertService.
 */
#include "engine/services/full_screen_advert.h"

#include "engine/core/runtime.h"
#include "engine/services/advert.h"

namespace engine {

void FullScreenAdvert::Show() {
    GetRuntime().GetService<AdvertService>().Show();
}

void FullScreenAdvert::Describe(ClassBuilder<FullScreenAdvert>& c) {
    c.Name("FullScreenAdvert");
    c.Operation("Show", &FullScreenAdvert::Show);
}

ENGINE_REGISTER_CLASS(FullScreenAdvert);

// Calling through the link lets an override of Show() take effect; a null link falls back to the
// service.
void ShowFullScreenAdvert(Runtime& runtime, const Ref<FullScreenAdvert>& link) {
    if (FullScreenAdvert* advert = link.Get())
        advert->Show();
    else
        runtime.GetService<AdvertService>().Show();
}

}  // namespace engine
