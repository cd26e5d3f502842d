// FullScreenAdvert: the scene's link to the application's full-screen
// advert. Behaviours that show the advert keep a reference to one; Show()
// asks the runtime's one AdvertService, which loads the advert and shows
// it once it has loaded. ShowFullScreenAdvert is how such a behaviour calls
// it: through its link while one is set and alive, else straight through
// the shared service.
#pragma once

#include "engine/core/component.h"

namespace engine {

class FullScreenAdvert : public Component {
public:
    // Overridable so that a scene (or a test) can put its own advert behind the link.
    virtual void Show();

    static void Describe(ClassBuilder<FullScreenAdvert>& c);
};

void ShowFullScreenAdvert(Runtime& runtime, const Ref<FullScreenAdvert>& link);

}  // namespace engine
