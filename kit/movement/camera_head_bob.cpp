#include "kit/movement/camera_head_bob.h"

#include "engine/core/class_info.h"
#include "engine/core/process_state.h"

namespace Tarrow {

namespace {
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] {
    CameraHeadBob::xPos = 0;
    CameraHeadBob::yPos = 0;
});
}  // namespace

void CameraHeadBob::Describe(engine::ClassBuilder<CameraHeadBob>& c) {
    c.Name("Tarrow.CameraHeadBob");
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::CameraHeadBob);
