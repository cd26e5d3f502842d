// AdvertTrigger: a component whose Show operation (bound from scene data,
// e.g. to a button's onClick) shows the runtime's full-screen advert. Only
// the window tests' scenes use it, so only their build of the executable
// links it.
#pragma once

#include "engine/core/component.h"

namespace testing_support {

class AdvertTrigger : public engine::Component {
public:
    // Shows the advert when it has loaded; the service logs when it has not.
    void Show();

    static void Describe(engine::ClassBuilder<AdvertTrigger>& c);
};

}  // namespace testing_support
