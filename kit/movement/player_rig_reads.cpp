#include "kit/movement/player_rig_reads.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "kit/health/damage/i_character.h"
#include "kit/utils/shared_instance.h"

namespace Tarrow::RigReads {

// TEMPORARY until the input manager is merged.
InputStandIn input;

float MoveHorizontal() {
    return input.moveHorizontal;
}
float MoveVertical() {
    return input.moveVertical;
}
float LookHorizontal() {
    return input.lookHorizontal;
}
float LookVertical() {
    return input.lookVertical;
}
bool RunAction() {
    return input.runAction;
}

engine::Transform* PlayerCameraTransform(engine::Runtime& runtime) {
    auto* camera = SharedInstance<engine::Camera>::Find(runtime);
    return camera ? &camera->GetTransform() : nullptr;
}

float WeaponMoveSpeed() {
    return 1;
}

bool IronsightBusy() {
    return false;
}

IHealth* PlayerHealth(engine::Runtime& runtime) {
    return SharedInstance<ICharacter>::Find(runtime);
}

void SetDamageTargetPosition(engine::Vec3) {}

}  // namespace Tarrow::RigReads
