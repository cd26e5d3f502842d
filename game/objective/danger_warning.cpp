/*
 * Reacts to the player entering by logging a hint, then checks three slot entries for a held
 * object with a particular name; it only reads the slots and changes nothing.
 */
#include "game/objective/danger_warning.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/inventory/slots.h"

ENGINE_REGISTER_CLASS(DangerWarning);

void DangerWarning::Describe(engine::ClassBuilder<DangerWarning>& c) {
    c.Field("slot", &DangerWarning::slot);
}

void DangerWarning::TriggerEnter(engine::Collider& other) {
    if (!other.GetObject().HasTag("Player")) return;
    engine::Log& log = GetRuntime().GetLog();
    log.Info("Use Bomb for Destroy");
    for (size_t i = 0; i < 3; ++i) {
        // Fewer than three slots is a scene error, reported like a missing link.
        Slots& s = *engine::Require(i < slot.size() ? &slot[i] : nullptr, "slot entry");
        engine::SceneObject* held = s.item.Get();
        // A free slot gives null, which is tested before the name is read.
        if (held && held->Name() == "HandGrenade") log.Info("I have Bomb");
    }
}
