/*
 * Refills a bar reached through another object's component, remembering the bar so that it
 * outlasts that object.
 */
#include "game/vitals/increase_power.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"

ENGINE_REGISTER_CLASS(IncreasePower);

void IncreasePower::Describe(engine::ClassBuilder<IncreasePower>& c) {
    c.Field("followPlayer", &IncreasePower::followPlayer);
}

void IncreasePower::ReadBar() {
    // When the zombie is gone m_bar is left untouched, which keeps the last bar usable.
    if (FollowPlayer* zombie = followPlayer.Get()) m_bar = zombie->Progress_bar;
}

void IncreasePower::Created() {
    ReadBar();
}

void IncreasePower::Started() {
    ReadBar();
}

void IncreasePower::TriggerEnter(engine::Collider& other) {
    if (!other.GetObject().HasTag("Player")) return;
    GetRuntime().GetLog().Info("energy");
    ReadBar();
    // Neither a live zombie nor a remembered bar: the scene link is missing.
    engine::Image& bar = m_bar ? *m_bar : *followPlayer->Progress_bar;
    // Adds to the current fill, so 0.3 becomes a request for 0.8.
    bar.SetFillAmount(bar.FillAmount() + 0.5f);
}
