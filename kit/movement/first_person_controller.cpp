#include "kit/movement/first_person_controller.h"

#include "engine/core/class_info.h"
#include "engine/core/process_state.h"

namespace Tarrow {

namespace {
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] {
    FirstPersonController::isGrounded = false;
    FirstPersonController::isMoving = false;
    FirstPersonController::isRunning = false;
    FirstPersonController::isCrouched = false;
});
}  // namespace

// The walking itself comes with the movement; until then the actions do nothing.
void FirstPersonController::Jump() {}
void FirstPersonController::Crouch() {}
void FirstPersonController::PlayerDie() {}

void FirstPersonController::Describe(engine::ClassBuilder<FirstPersonController>& c) {
    c.Name("Tarrow.FirstPersonController");
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::FirstPersonController);
