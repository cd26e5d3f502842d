#include "kit/weaponview/weapon_view_rig.h"

namespace Tarrow::view_rig {

engine::Transform* PlayerTransform() {
    // Until the player character stands, the look is the camera's alone.
    return nullptr;
}

}  // namespace Tarrow::view_rig
