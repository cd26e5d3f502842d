/*
 * Looks the player up through its singleton on each call, giving null without one.
 */
#include "kit/weaponview/weapon_view_rig.h"

#include "kit/health/player_character.h"

namespace Tarrow::view_rig {

engine::Transform* PlayerTransform() {
    PlayerCharacter* player = PlayerCharacter::Instance();
    return player ? &player->GetTransform() : nullptr;
}

}  // namespace Tarrow::view_rig
