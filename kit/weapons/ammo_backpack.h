// AmmoBackpack: the player's stock of cartridges, one record per ammunition
// type (a projectile slot's ammoIndex is the record's index). Reached only
// through its static operations, which find the backpack of the running
// scene; an index outside the records writes one error line and answers a
// safe value.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace Tarrow {

struct Ammunition {
    int currentAmmo = 0;  // cartridges in stock
    int maxAmmo = 0;      // stock capacity
    engine::Ref<engine::Sprite> hudIcon;

    static void Describe(engine::RecordBuilder<Ammunition>& r);
};

class AmmoBackpack : public engine::Component {
public:
    std::vector<Ammunition> ammunition;

    // The backpack of the running scene (kept once found), or null.
    static AmmoBackpack* instance();

    static int size();
    static bool IsFull(int index);   // out of range: true
    static bool IsEmpty(int index);  // out of range: false
    // Stores what fits of `amount`; `amount` becomes what is left over. False
    // when the type is full (amount unchanged).
    static bool AddAmmo(int index, int& amount);
    static int GetCurrentAmmo(int index);
    static void SetCurrentAmmo(int index, int count);  // clamped to 0 .. maxAmmo
    static int GetMaxAmmo(int index);
    static void SetMaxAmmo(int index, int count);  // at least 0; the stock stays
    static engine::Ref<engine::Sprite> GetHudIcon(int index);
    static void SetHudIcon(int index, engine::Ref<engine::Sprite> icon);

    void Created() override;

    static void Describe(engine::ClassBuilder<AmmoBackpack>& c);

private:
    // The record, or null after the error line "<operation> ERROR: Array index out of range.".
    static Ammunition* Find(int index, const char* operation);

    static inline engine::Ref<AmmoBackpack> s_instance;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
