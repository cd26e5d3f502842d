/*
 * Ties the active flag of one object to the player's presence in the trigger, ignoring other
 * colliders.
 */
#include "game/objective/bomb_show_trigger.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"

ENGINE_REGISTER_CLASS(BombShowTrigger);

void BombShowTrigger::Describe(engine::ClassBuilder<BombShowTrigger>& c) {
    c.Field("bomb", &BombShowTrigger::bomb);
}

void BombShowTrigger::TriggerEnter(engine::Collider& other) {
    if (other.GetObject().HasTag("Player")) bomb->SetActive(true);
}

// Leaving hides the object whether or not it was used.
void BombShowTrigger::TriggerLeave(engine::Collider& other) {
    if (other.GetObject().HasTag("Player")) bomb->SetActive(false);
}
