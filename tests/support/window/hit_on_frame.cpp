/*
 * Counts its own frames and, on the chosen one, builds a single impact and passes it to the
 * target's damage handler, or logs an error if there is none.
 */
#include "support/window/hit_on_frame.h"

#include <memory>

#include "engine/core/runtime.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/i_damage_handler.h"

namespace testing_support {

void HitOnFrame::Frame() {
    // The count rises before the comparison, so the first frame is 1 and a `frame` of 0 matches
    // nothing at the start.
    if (++m_frames != frame) return;
    const engine::SceneObject* object = target.Get();
    Tarrow::IDamageHandler* handler = object ? object->GetComponent<Tarrow::IDamageHandler>() : nullptr;
    // An unset target and one without a handler both end here, with no retry on later frames.
    if (!handler) {
        GetRuntime().GetLog().Error("HitOnFrame has no damage handler to hit in: " + GetObject().Name());
        return;
    }
    handler->TakeDamage(
        std::make_shared<Tarrow::DamageInfo>(damage, source, nullptr, Tarrow::EDamageType::Impact));
}

void HitOnFrame::Describe(engine::ClassBuilder<HitOnFrame>& c) {
    c.Name("HitOnFrame");
    c.Field("target", &HitOnFrame::target)
        .Field("source", &HitOnFrame::source)
        .Field("damage", &HitOnFrame::damage)
        .Field("frame", &HitOnFrame::frame);
}

}  // namespace testing_support

ENGINE_REGISTER_CLASS(testing_support::HitOnFrame);
