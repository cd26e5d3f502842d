/*
 * Polls the shared health system and stretches the bar to match: 70 of 100 health gives an x scale
 * of 0.7, and health above the maximum gives more than 1.
 */
#include "game/vitals/health_bar.h"

#include "engine/core/scene_object.h"

ENGINE_REGISTER_CLASS(HealthBar);

void HealthBar::SetUp(std::shared_ptr<HealthSystem> system) {
    healthSystem = std::move(system);
}

void HealthBar::Frame() {
    if (!healthSystem) return;
    engine::Transform& bar = engine::Require(GetTransform().Find("Bar"), "child \"Bar\"");
    // z is 0, not 1: the bar is flat.
    bar.SetLocalScale(engine::Vec3(healthSystem->GetHealthPercent(), 1, 0));
}
