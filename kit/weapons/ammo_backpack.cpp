/*
 * Answers ammunition queries and changes by record index, on one backpack shared through
 * s_instance. The indexed operations go through Find, which gets the backpack from instance() and
 * checks the index, so each of them only has to choose its answer for a null record. AddAmmo is
 * the one operation here that also refreshes the HUD.
 */
#include "kit/weapons/ammo_backpack.h"

#include <algorithm>
#include <string>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "kit/weapons/weapons_manager.h"

namespace Tarrow {

const bool AmmoBackpack::s_resetRegistered = engine::ProcessState::OnReset([] { s_instance.Reset(); });

void Ammunition::Describe(engine::RecordBuilder<Ammunition>& r) {
    r.Name("Ammunition");
    r.Field("currentAmmo", &Ammunition::currentAmmo)
        .Field("maxAmmo", &Ammunition::maxAmmo)
        .Field("hudIcon", &Ammunition::hudIcon);
}

void AmmoBackpack::Describe(engine::ClassBuilder<AmmoBackpack>& c) {
    c.Field("ammunition", &AmmoBackpack::ammunition);
}
ENGINE_REGISTER_CLASS(AmmoBackpack);

// Replaces whatever was kept, so the backpack created last is the one in use, and instance() needs
// no search for it.
void AmmoBackpack::Created() {
    s_instance = this;
}

// Searches only while nothing is kept. Without a current runtime the answer is null, and a later
// call tries again.
AmmoBackpack* AmmoBackpack::instance() {
    if (AmmoBackpack* kept = s_instance.Get()) return kept;
    const engine::Runtime* runtime = engine::Runtime::Current();
    s_instance = runtime ? runtime->FindComponent<AmmoBackpack>() : nullptr;
    return s_instance.Get();
}

// A missing backpack is reported in the same way as a bad index. The pointer leads into the
// ammunition vector, so use it at once and do not keep it while records may be added or removed.
Ammunition* AmmoBackpack::Find(int index, const char* operation) {
    AmmoBackpack* backpack = instance();
    if (backpack && index >= 0 && index < static_cast<int>(backpack->ammunition.size()))
        return &backpack->ammunition[static_cast<size_t>(index)];
    if (engine::Runtime* runtime = engine::Runtime::Current())
        runtime->GetLog().Error(std::string(operation) + " ERROR: Array index out of range.");
    return nullptr;
}

int AmmoBackpack::size() {
    const AmmoBackpack* backpack = instance();
    return backpack ? static_cast<int>(backpack->ammunition.size()) : 0;
}

bool AmmoBackpack::IsFull(int index) {
    const Ammunition* a = Find(index, "IsFull");
    // Stock may exceed the capacity after SetMaxAmmo lowers it: 20 in stock with a maximum of 10
    // is still full, and AddAmmo takes nothing.
    return a ? a->maxAmmo <= a->currentAmmo : true;
}

bool AmmoBackpack::IsEmpty(int index) {
    const Ammunition* a = Find(index, "IsEmpty");
    return a ? a->currentAmmo < 1 : false;
}

// With 20 of 30 in stock and an amount of 15, room is 10, so the stock becomes 30 and amount 5.
// With an amount of 4 the stock becomes 24 and amount 0. A negative amount adds nothing and comes
// back as 0, still with true.
bool AmmoBackpack::AddAmmo(int index, int& amount) {
    Ammunition* a = Find(index, "AddAmmo");
    if (!a) return false;
    const int current = a->currentAmmo;
    if (a->maxAmmo <= current) return false;
    const int room = a->maxAmmo - current;
    const int taken = std::min(std::max(0, amount), room);
    // Must follow the computation of taken, which needs the amount as it was offered.
    amount = std::max(0, amount - room);
    a->currentAmmo = std::clamp(current + taken, 0, std::max(0, a->maxAmmo));
    WeaponsManager::UpdateHud(false);
    return true;
}

int AmmoBackpack::GetCurrentAmmo(int index) {
    const Ammunition* a = Find(index, "GetCurrentAmmo");
    return a ? a->currentAmmo : 0;
}

void AmmoBackpack::SetCurrentAmmo(int index, int count) {
    if (Ammunition* a = Find(index, "SetCurrentAmmo"))
        a->currentAmmo = std::clamp(count, 0, std::max(0, a->maxAmmo));
}

int AmmoBackpack::GetMaxAmmo(int index) {
    const Ammunition* a = Find(index, "GetMaxAmmo");
    return a ? a->maxAmmo : 0;
}

void AmmoBackpack::SetMaxAmmo(int index, int count) {
    if (Ammunition* a = Find(index, "SetMaxAmmo")) a->maxAmmo = std::max(0, count);
}

engine::Ref<engine::Sprite> AmmoBackpack::GetHudIcon(int index) {
    const Ammunition* a = Find(index, "GetHudIcon");
    return a ? a->hudIcon : nullptr;
}

void AmmoBackpack::SetHudIcon(int index, engine::Ref<engine::Sprite> icon) {
    if (Ammunition* a = Find(index, "SetHudIcon")) a->hudIcon = icon;
}

}  // namespace Tarrow
