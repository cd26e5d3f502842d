/*
 * Adds the standard services to a runtime in a fixed order.
 */
#include "engine/services/standard_services.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_output.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/services/advert.h"
#include "engine/ui/ui_dispatcher.h"

namespace engine {

void AddStandardServices(Runtime& runtime, const std::string& assetsFolder) {
    runtime.AddService<Input>(runtime);
    runtime.AddService<UiDispatcher>(runtime);
    runtime.AddService<PhysicsWorld>(runtime);
    auto& resources = runtime.AddService<Resources>(assetsFolder, &runtime.GetLog(), &runtime.Assets());
    // Must follow Resources, through which the settings are read. If that load fails, default
    // settings without identifiers are used, and the service loads no advert.
    runtime.AddService<AdvertService>(runtime, AdvertSettings::Load(resources).ValueOr({}));
    runtime.AddService<AudioOutput>(runtime);
}

}  // namespace engine
