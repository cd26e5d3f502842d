/*
 * Exposes the engine's advert service to scenes as a component whose one operation, bound by name,
 * shows an advert.
 */
#include "app/advert_trigger.h"

#include "engine/core/runtime.h"
#include "engine/services/advert.h"

namespace app {

void AdvertTrigger::Show() {
    GetRuntime().GetService<engine::AdvertService>().Show();
}

void AdvertTrigger::Describe(engine::ClassBuilder<AdvertTrigger>& c) {
    c.Name("AdvertTrigger");
    c.Operation("Show", &AdvertTrigger::Show);
}

}  // namespace app

ENGINE_REGISTER_CLASS(app::AdvertTrigger);
