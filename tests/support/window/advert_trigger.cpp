/*
 * Forwards a Show call bound in scene data to the advert service, looked up anew on each call, so
 * nothing is cached here.
 */
#include "support/window/advert_trigger.h"

#include "engine/core/runtime.h"
#include "engine/services/advert.h"

namespace testing_support {

void AdvertTrigger::Show() {
    GetRuntime().GetService<engine::AdvertService>().Show();
}

void AdvertTrigger::Describe(engine::ClassBuilder<AdvertTrigger>& c) {
    c.Name("AdvertTrigger");
    c.Operation("Show", &AdvertTrigger::Show);
}

}  // namespace testing_support

ENGINE_REGISTER_CLASS(testing_support::AdvertTrigger);
