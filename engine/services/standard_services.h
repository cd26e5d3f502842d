// The platform services every game runtime carries, added in the order the
// frame loop needs them: input is latched before the UI dispatches pointer
// events; physics simulates after the components' physics steps.
#pragma once

#include <string>

#include "engine/core/runtime.h"

namespace engine {

// Adds input, UI dispatch, physics, data resources (from `assetsFolder`),
// the advert service (its settings from the "AdvertSettings" resource) and
// the sound output.
void AddStandardServices(Runtime& runtime, const std::string& assetsFolder);

}  // namespace engine
