/*
 * Makes an object's collider a climbable trigger zone and plays step sounds through a source lent
 * by the climber, which FirstPersonController::TriggerEnter hands over when the climb begins.
 */
#include "kit/movement/ladder.h"

#include "engine/core/class_info.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"  // reading references
#include "engine/physics/collider.h"
#include "kit/movement/footstep_sfx_manager.h"
#include "kit/settings/game_settings.h"

namespace Tarrow {

void Ladder::Created() {
    if (auto* collider = GetComponent<engine::Collider>()) {
        // A climb starts from the controller's TriggerEnter, so the collider has to be an enabled
        // trigger.
        collider->SetEnabled(true);
        collider->SetTrigger(true);
    }
}

void Ladder::AssignAudioSource(engine::AudioSource* source) {
    m_Audio = source;
    if (source) source->output = GameSettings::SFXOutput();
}

void Ladder::PlayLadderFootstepSound() {
    engine::AudioSource* source = m_Audio.Get();
    // Stays silent until a source has been assigned.
    if (!source) return;
    source->pitch = GetRuntime().GetTime().timeScale;
    PlayAnotherStep(footstepSounds, *source);
}

void Ladder::Describe(engine::ClassBuilder<Ladder>& c) {
    c.Name("Tarrow.Ladder");
    c.Field("footstepSounds", &Ladder::footstepSounds);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::Ladder);
