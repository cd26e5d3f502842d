// DangerWarning: a trigger volume that, when the player enters, writes a
// hint to the log and one line for each of the first three inventory slots
// that holds the hand grenade.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Slots;

class DangerWarning : public engine::Component {
public:
    std::vector<engine::Ref<Slots>> slot;  // the inventory's slots; the first three are looked at

    void TriggerEnter(engine::Collider& other) override;

    static void Describe(engine::ClassBuilder<DangerWarning>& c);
};
