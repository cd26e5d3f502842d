/*
 * Polls the unscaled clock and, from 300 on, sets Bomb active again in every frame, even if other
 * code hides it.
 */
#include "game/objective/timer_for_active_bomb.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(TimerForActiveBomb);

void TimerForActiveBomb::Describe(engine::ClassBuilder<TimerForActiveBomb>& c) {
    c.Field("Bomb", &TimerForActiveBomb::Bomb);
}

void TimerForActiveBomb::Frame() {
    if (GetRuntime().GetTime().unscaledTime >= 300) Bomb->SetActive(true);
}
